#pragma once

// TqGe is built with hidden visibility: only what carries TQGE_API is exported.
#define TQGE_API __attribute__((visibility("default")))
