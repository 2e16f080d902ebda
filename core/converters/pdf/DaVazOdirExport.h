#pragma once

// DaVazOdir is built with hidden visibility: only what carries DAVAZODIR_API is exported.
#define DAVAZODIR_API __attribute__((visibility("default")))
