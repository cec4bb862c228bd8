#pragma once
#include "state/ItemData.hpp"

// An entry of the obstacle catalogue; unlocked by a counted death it causes.
class ObstacleData : public ItemData {
public:
    enum class Kind { Normal = 0, Hidden = 1, Flying = 2, Falling = 3, Boss = 4 };

    ObstacleData() { type = DataType::Obstacles; }

    std::string image;  // picture of the journal panel
    Kind kind = Kind::Normal;

    ObstacleSaveDatum GetSaveDatum() const { return MakeDatum<ObstacleSaveDatum>(); }
    void SetSaveDatum(const ObstacleSaveDatum& d) { TakeIfSame(d); }
    void Fields(Archive& a) override;
};
