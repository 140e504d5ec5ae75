#pragma once

#include "game/services/DataValueSavable.h"

namespace Infrastructure {

// Stored as a float under "FloatDataValue " + key; 0 when missing.
class FloatDataValueSavable : public DataValueSavable<float>
{
public:
    using DataValueSavable::DataValueSavable;

    void Load() override;
    void Save() override;
    bool HasSaving() const override;

private:
    std::string StoreKey() const;
};

} // namespace Infrastructure
