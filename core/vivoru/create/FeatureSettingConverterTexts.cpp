#include "core/vivoru/create/FeatureSettingConverter.h"
