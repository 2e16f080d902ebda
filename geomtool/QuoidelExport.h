#pragma once

// Quoidel is built with hidden visibility: only what carries QUOIDEL_API is exported.
#define QUOIDEL_API __attribute__((visibility("default")))
