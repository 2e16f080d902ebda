#pragma once

// ViVoru is built with hidden visibility: only what carries VIVORU_API is exported.
#define VIVORU_API __attribute__((visibility("default")))
