// The bytes of a library object's three gear records, to see that nothing
// was written.
#pragma once
#include <cstring>
#include <vector>

#include "swCOMFun0.h"

namespace gear_test {

inline std::vector<unsigned char> recordBytes(const OVLib::swCOMFun0& o) {
  constexpr std::size_t n = sizeof(OVLib::GearParameters);
  std::vector<unsigned char> bytes(3 * n);
  std::memcpy(bytes.data(), &o.gearParameter, n);
  std::memcpy(bytes.data() + n, &o.gear1Parameter, n);
  std::memcpy(bytes.data() + 2 * n, &o.gear2Parameter, n);
  return bytes;
}

}  // namespace gear_test
