#pragma once

// RuRuvaRari is built with hidden visibility: only what carries RURUVARARI_API is exported.
#define RURUVARARI_API __attribute__((visibility("default")))
