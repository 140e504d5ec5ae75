#pragma once

#include "game/services/DataValueSavable.h"

#include <string>

namespace Infrastructure {

// Stored as a string under "StringDataValue " + key; empty when missing.
class StringDataValueSavable : public DataValueSavable<std::string>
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
