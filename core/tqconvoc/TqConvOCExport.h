#pragma once

// TqConvOC is built with hidden visibility: only what carries TQCONVOC_API is exported.
#define TQCONVOC_API __attribute__((visibility("default")))
