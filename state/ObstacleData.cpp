/*
 * Archives an obstacle's picture and kind after the inherited item fields.
 */
#include "state/ObstacleData.hpp"

#include "state/RecordFile.hpp"

void ObstacleData::Fields(Archive& a) {
    ItemData::Fields(a);
    a("image", image)("kind", kind);
}

REGISTER_RECORD(ObstacleData);
