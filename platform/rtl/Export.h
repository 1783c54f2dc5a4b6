#pragma once

// Symbols a host reaches by name from the shared library stay visible even
// when a build hides everything else.
#define ZRTL_EXPORT __attribute__((visibility("default")))
