// The library is built with hidden symbols; OVLIB_API marks what it exports.
#pragma once
#define OVLIB_API __attribute__((visibility("default")))
