/*
 * Reads string values of one key, on Windows through the registry API and elsewhere from the text
 * of a Wine prefix's system.reg. The caller opens a key, reads from it and closes it.
 * TWineRegistry copies the key's section into memory in OpenKey and ReadString searches that copy,
 * so a later change to the file shows only after the next OpenKey. Wine key and value names are
 * unescaped, then compared in upper case.
 */
#include "install/registry.h"

#include "codepage/codepage.h"
#include "codepage/systemcodepage.h"

#include <fstream>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorlix {

EDataTypeError::EDataTypeError(const std::string& valueName)
    : std::runtime_error("Ungültiger Datentyp für '" + valueName + "'") {}

namespace {

// The -1 for any other character is what ends the digit loop of a \x escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As RegQueryValueExA gives a string: in the system's code page, '?' for a
// character it lacks.
void AppendUnit(std::string& out, char32_t unit) {
  // A zero unit becomes '?' as well, so no numeric escape puts a zero byte into the result.
  const auto byte = NameCodePage().FromUnicode(unit);
  out += byte && unit != 0 ? static_cast<char>(*byte) : '?';
}

// Reads a quoted string starting at s[i] == '"'; on success returns the
// position after the closing quote and the raw text between the quotes.
bool ScanQuoted(const std::string& s, std::size_t i, std::string& raw, std::size_t& after) {
  if (i >= s.size() || s[i] != '"') return false;
  // A backslash is skipped together with the character after it, so an escaped quote does not end
  // the string: in "a\"b"= the raw text is a\"b and after is 6, the position of the equals sign.
  std::size_t j = i + 1;
  while (j < s.size() && s[j] != '"') j += (s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
  if (j >= s.size()) return false;
  raw = s.substr(i + 1, j - i - 1);
  after = j + 1;
  return true;
}

}  // namespace

std::string UnescapeWineString(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\' && i + 1 < s.size()) {
      const char e = s[i + 1];
      i += 2;
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'e': out += '\x1b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
          char32_t unit = 0;
          int digits = 0;
          while (digits < 4 && i < s.size() && HexValue(s[i]) >= 0) unit = unit * 16 + HexValue(s[i++]), ++digits;
          // Without any hex digit the x stands for itself. At most four digits are taken, so a
          // fifth is ordinary text.
          if (digits == 0) out += 'x'; else AppendUnit(out, unit);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            char32_t unit = static_cast<char32_t>(e - '0');
            // The first digit is already in unit, so at most two more follow: \101 gives 1, then
            // 8, then 65, the letter A.
            for (int digits = 1; digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++digits)
              unit = unit * 8 + static_cast<char32_t>(s[i++] - '0');
            AppendUnit(out, unit);
          } else {
            out += e;  // \\ and \" and anything else stand for themselves
          }
      }
    } else if (c >= 0x80) {
      // Raw bytes are UTF-8 as Wine writes them; a broken sequence is taken byte for byte.
      std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
      // A sequence cut off by the end of the string is taken as a single byte.
      if (i + len > s.size()) len = 1;
      TEncodeFailure failure;
      if (len > 1) {
        if (auto one = Utf8ToName(std::string_view(s).substr(i, len), &failure)) {
          out += *one;
        } else if (!failure.BrokenUtf8) {
          // The character is valid but has no byte in the code page; one '?' replaces the whole
          // sequence.
          out += '?';
        } else {
          // Only the first byte is consumed, so the bytes after it are examined afresh and an
          // intact character among them is still decoded.
          out += static_cast<char>(c);
          len = 1;
        }
      } else {
        out += static_cast<char>(c);
      }
      i += len;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

TWineRegistry::TWineRegistry(std::string systemRegPath) : file_(std::move(systemRegPath)) {}

bool TWineRegistry::OpenKey(const std::string& path) {
  // The old key is dropped first, so after a failed open ReadString gives an empty string, not
  // values of the previous key.
  open_ = false;
  keyText_.clear();
  std::ifstream in(file_, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  if (!in && !in.eof()) return false;
  const std::string text = all.str();

  // A 32-bit program's keys live in the Wow6432Node twin in a 64-bit prefix.
  std::string rest = path;
  if (UpperAscii(rest.substr(0, 9)) == "SOFTWARE\\") rest = rest.substr(9);
  // The order is the preference: the Wow6432Node twin wins over the plain path wherever the two
  // stand in the file.
  const std::string wanted[] = {UpperAscii("SOFTWARE\\Wow6432Node\\" + rest), UpperAscii(path)};

  std::string found[2];
  bool has[2] = {false, false};
  std::size_t pos = 0;
  int current = -1;
  std::string section;
  // Stores the section just ended if it is a wanted one. When a key occurs twice, the first
  // section is kept.
  auto finish = [&] {
    if (current >= 0 && !has[current]) {
      has[current] = true;
      found[current] = section;
    }
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      finish();
      // Lines after a header that is not wanted or lacks its closing bracket are ignored until the
      // next header.
      current = -1;
      section.clear();
      // Searching from the end keeps a bracket inside the key name and leaves out whatever follows
      // the last one.
      const std::size_t close = line.rfind(']');
      if (close == std::string::npos || close < 1) continue;
      // Backslashes are doubled in the file, so the name must be unescaped before it can equal a
      // wanted path.
      const std::string name = UpperAscii(UnescapeWineString(line.substr(1, close - 1)));
      for (int k = 0; k < 2; ++k)
        if (name == wanted[k]) current = k;
    } else if (current >= 0) {
      section += line;
      section += '\n';
    }
  }
  // No header follows the last section, so it is stored here.
  finish();
  for (int k = 0; k < 2; ++k) {
    if (has[k]) {
      keyText_ = found[k];
      open_ = true;
      return true;
    }
  }
  return false;
}

std::string TWineRegistry::ReadString(const std::string& name) {
  if (!open_) return {};
  const std::string wanted = UpperAscii(name);
  std::istringstream lines(keyText_);
  std::string line;
  while (std::getline(lines, line)) {
    std::string valueName;
    std::size_t after = 0;
    if (line.rfind("@=", 0) == 0) {
      // The key's default value has no quoted name; position 1 is its equals sign, and valueName
      // stays empty.
      after = 1;
    } else if (!ScanQuoted(line, 0, valueName, after)) {
      continue;
    } else {
      valueName = UnescapeWineString(valueName);
    }
    if (after >= line.size() || line[after] != '=') continue;
    if (UpperAscii(valueName) != wanted) continue;
    std::size_t v = after + 1;
    // Both prefixes are seven characters long and mark a string stored with an explicit type; the
    // quoted text follows directly.
    if (line.compare(v, 7, "str(2):") == 0 || line.compare(v, 7, "str(1):") == 0) v += 7;
    std::string raw;
    std::size_t end = 0;
    if (v < line.size() && line[v] == '"' && ScanQuoted(line, v, raw, end)) return UnescapeWineString(raw);
    // The name matched but no complete quoted string follows, as with a dword: value. Later lines
    // are not tried.
    throw EDataTypeError(name);
  }
  return {};
}

void TWineRegistry::CloseKey() {
  open_ = false;
  keyText_.clear();
}

#ifdef _WIN32

namespace {

class TWindowsRegistry final : public TRegistry {
public:
  ~TWindowsRegistry() override { CloseKey(); }
  bool OpenKey(const std::string& path) override {
    // Releases a key still open from an earlier call, whose handle RegOpenKeyExA would otherwise
    // overwrite.
    CloseKey();
    // Read access in the 32-bit view, where the 32-bit game registered itself.
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key_) == ERROR_SUCCESS;
  }
  std::string ReadString(const std::string& name) override {
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call gives only type and size in bytes; the second call below fetches
    // the data.
    if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw EDataTypeError(name);
    std::string value(size, '\0');
    if (size > 0 &&
        RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS)
      return {};
    // The size counts stored terminating zeros, so they are cut off: "C:\X" stored with its zero
    // has size 5 and returns 4 characters.
    value.resize(size);
    while (!value.empty() && value.back() == '\0') value.pop_back();
    return value;
  }
  void CloseKey() override {
    if (key_) RegCloseKey(key_);
    // Resetting the handle keeps the destructor from closing it again after an explicit CloseKey.
    key_ = nullptr;
  }

private:
  HKEY key_ = nullptr;
};

}  // namespace

// The Wine prefix has no meaning here and is ignored.
std::unique_ptr<TRegistry> SystemRegistry(const std::string&) { return std::make_unique<TWindowsRegistry>(); }

#else

std::unique_ptr<TRegistry> SystemRegistry(const std::string& winePrefix) {
  // The file is not touched until OpenKey, so a wrong prefix shows only as a key that cannot be
  // opened.
  return std::make_unique<TWineRegistry>(winePrefix + "/system.reg");
}

#endif

}  // namespace vorlix
