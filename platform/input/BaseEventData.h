#pragma once

// What every UI event carries: whether a handler already used it.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};
