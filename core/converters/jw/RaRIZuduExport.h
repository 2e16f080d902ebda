#pragma once

// RaRIZudu is built with hidden visibility: only what carries RARIZUDU_API is exported.
#define RARIZUDU_API __attribute__((visibility("default")))
