#include "core/vivoru/create/FeatureCreator.h"
