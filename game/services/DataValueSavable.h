#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Prefs.h"

#include <string>
#include <utility>

namespace Infrastructure {

// A value bound to one key of the key-value store: loaded on first read, written only by Save, and announcing
// every assignment. The variants decide the store key and how the value is stored.
template <class T> class DataValueSavable
{
public:
    explicit DataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}
    virtual ~DataValueSavable() = default;

    // Raised after every assignment, including the one made by loading.
    engine::Event<T> OnChangeValue;

    const std::string& SaveKey() const { return _saveKey; }

    // The first read loads from the store.
    T Value()
    {
        if (!_isLoaded)
            Load();
        return _value;
    }

    // Changes memory only: neither marks the value loaded nor writes the store.
    void SetValue(T value)
    {
        _value = std::move(value);
        OnChangeValue.Invoke(_value);
    }

    virtual void Load() { _isLoaded = true; }
    // Never loads on its own: callers read or assign before they save.
    virtual void Save() { _isLoaded = true; }
    virtual bool HasSaving() const { return false; }

protected:
    T _value{};
    bool _isLoaded = false;

private:
    std::string _saveKey;
};

// A saved value kept under one store key, the format's prefix + the save key. The format reads the value from that
// key (its default when missing) and writes it back.
template <class T, class Format> class StoredDataValueSavable : public DataValueSavable<T>
{
public:
    explicit StoredDataValueSavable(std::string saveKey)
        : DataValueSavable<T>(std::move(saveKey)), _storeKey(Format::PREFIX + this->SaveKey())
    {
    }

    void Load() override
    {
        DataValueSavable<T>::Load();
        this->SetValue(Format::Read(StoreKey()));
    }

    void Save() override
    {
        DataValueSavable<T>::Save();
        Format::Write(StoreKey(), this->Value());
    }

    bool HasSaving() const override { return engine::Prefs::HasKey(StoreKey()); }

private:
    // Made once: a coin's save names its key without building a string.
    const std::string& StoreKey() const { return _storeKey; }
    std::string _storeKey;
};

} // namespace Infrastructure
