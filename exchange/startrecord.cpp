/*
 * Hashes a text to 64 bits, folds them to 32 and spells these as eight letters of four bits each.
 * MatchesStart computes the record anew and compares, since a text cannot be recovered from its
 * record. StartInComments only finds a record in a PO comment; whether it has the right form is
 * for IsStartRecord to tell.
 */
#include "exchange/startrecord.h"

#include <cstdint>

namespace vorlix::formats {

namespace {

// 16 consonants: a record is never a word, a number or a date.
constexpr char Letters[] = "bcdfghjklmnpqrst";

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // records would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t k = 0; k < text.size(); ++k) {
    // "a\nb" becomes "a\r\nb"; a break that already has its CR stays as it is.
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
    out += text[k];
  }
  return out;
}

}  // namespace

std::string StartRecord(std::string_view text) {
  const std::uint64_t h = Fnv1a(text);
  std::uint32_t folded = static_cast<std::uint32_t>(h ^ (h >> 32));
  std::string record(8, ' ');
  for (char& c : record) {
    // The lowest four bits come first: 0x21 gives 'c', then 'd', then six times 'b'.
    c = Letters[folded & 15];
    folded >>= 4;
  }
  return record;
}

bool IsStartRecord(std::string_view field) {
  return field.size() == 8 && field.find_first_not_of(Letters) == std::string_view::npos;
}

std::string BadStartText(std::string_view field) {
  const bool shown = field.size() <= 16 && field.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
  return std::string("der Ausgangstext ") + (shown ? "\"" + std::string(field) + "\" " : "") +
         "ist nicht, wie der Export ihn schreibt (acht Buchstaben); bitte die Angabe leeren oder neu exportieren";
}

bool MatchesStart(std::string_view text, std::string_view record) {
  if (StartRecord(text) == record) return true;
  // Without a line feed WithCrLf would change nothing, so the second hash is skipped.
  return text.find('\n') != std::string_view::npos && StartRecord(WithCrLf(text)) == record;
}

std::string StartInComments(std::string_view comments) {
  while (!comments.empty()) {
    const auto end = comments.find('\n');
    std::string_view line = comments.substr(0, end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.starts_with(StartCommentPrefix)) return std::string(line.substr(StartCommentPrefix.size()));
    if (end == std::string_view::npos) break;
    comments.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace vorlix::formats
