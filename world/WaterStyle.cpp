// WaterStyle: the shared instance.
#include "world/WaterStyle.h"

WaterStyle& GetWaterStyle() {
    static WaterStyle style;
    return style;
}
