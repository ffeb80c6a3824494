#include "model/VisualElement.h"
