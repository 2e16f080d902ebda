#include "platform/ToolBarCustomizeMode.h"

namespace platform {

namespace {

// A count, so that one customisation closing does not end another's mode.
int g_openCustomizations = 0;

}  // namespace

bool ToolBarCustomizeMode::IsOn() {
    return g_openCustomizations > 0;
}

ToolBarCustomizeMode::Scope::Scope() {
    ++g_openCustomizations;
}

ToolBarCustomizeMode::Scope::~Scope() {
    --g_openCustomizations;
}

}  // namespace platform
