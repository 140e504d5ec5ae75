#pragma once

#include "game/services/DataValueSavable.h"

namespace Infrastructure {

// Stored as integer 1 or 0 under "BoolDataValue " + key; only an exact 1 reads as true.
class BoolDataValueSavable : public DataValueSavable<bool>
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
