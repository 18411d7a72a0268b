// The export macro of the model interchange (libtarn_interchange): the
// library is built with hidden symbols, and its public API carries
// INTERCHANGE_API.
#pragma once

#define INTERCHANGE_API __attribute__((visibility("default")))
