#pragma once

#include "game/services/DataValueSavable.h"

#include <cstdint>

namespace Infrastructure {

// Stored as an integer under "IntDataValue " + key; 0 when missing.
class IntDataValueSavable : public DataValueSavable<int32_t>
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
