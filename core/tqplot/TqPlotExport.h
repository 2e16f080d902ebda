#pragma once

// TqPlot is built with hidden visibility: only what carries TQPLOT_API is exported.
#define TQPLOT_API __attribute__((visibility("default")))
