#pragma once

// DaDurEruz is built with hidden visibility: only what carries DADURERUZ_API is exported.
#define DADURERUZ_API __attribute__((visibility("default")))
