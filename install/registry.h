#pragma once
// Reading one string value under HKEY_LOCAL_MACHINE. Windows has the real
// registry; elsewhere the registry file of a Wine prefix stands in for it.

#include "install/errors.h"

#include <memory>
#include <string>

namespace vorlix {

class TRegistry {
public:
  virtual ~TRegistry() = default;
  // Opens a key below HKEY_LOCAL_MACHINE for reading, never creating it.
  virtual bool OpenKey(const std::string& path) = 0;
  // A string value of the open key; a missing value gives "". Raises
  // EInstallError (ValueNotText) for a value that is not text.
  virtual std::string ReadString(const std::string& name) = 0;
  virtual void CloseKey() = 0;
};

// The registry of this system: the Windows registry, or the system.reg of
// the given Wine prefix.
std::unique_ptr<TRegistry> SystemRegistry(const std::string& winePrefix);

// A Wine registry file ("system.reg"). An unreadable or damaged file counts as
// holding no keys.
class TWineRegistry final : public TRegistry {
public:
  explicit TWineRegistry(std::string systemRegPath);
  bool OpenKey(const std::string& path) override;
  std::string ReadString(const std::string& name) override;
  void CloseKey() override;

private:
  std::string file_;
  std::string keyText_;  // the lines of the open key's section
  bool open_ = false;
};

// Undoes the escapes of a quoted Wine registry string (the part between the
// quotes); characters outside Windows-1252 become '?', as the registry's
// 8-bit interface gives them.
std::string UnescapeWineString(const std::string& quoted);

}  // namespace vorlix
