// Looks up an installed product by its publisher in the uninstall registry.
#pragma once
#include <cstdint>
#include <string>

#include "OVLibExport.h"

namespace OVLib {

// The uninstall-registry values of one product.
struct OVLIB_API SoftInfo {
  std::wstring displayName;      // "DisplayName"
  std::wstring displayVersion;   // "DisplayVersion"
  std::wstring installLocation;  // "InstallLocation"
  std::wstring publisher;        // "Publisher"
  std::wstring uninstallString;  // "UninstallString"
};

class OVLIB_API CSoftInfo {
 public:
  CSoftInfo();
  // Looks up the product whose "Publisher" equals publisher exactly; of
  // several matches the one enumerated last wins. When the uninstall key
  // cannot be opened a warning box is shown and every text stays empty.
  explicit CSoftInfo(const wchar_t* publisher);
  CSoftInfo(const CSoftInfo& other);
  CSoftInfo& operator=(const CSoftInfo& other);
  ~CSoftInfo();

  SoftInfo GetSoftInfo() const;
  // No operation counts products; this is always 0.
  long GetSoftNum() const;

 private:
  std::wstring displayName;
  std::wstring displayVersion;
  std::wstring installLocation;
  std::wstring publisher;
  std::wstring uninstallString;
  std::int32_t softNum;
};

}  // namespace OVLib
