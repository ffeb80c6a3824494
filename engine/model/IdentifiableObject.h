#pragma once

// The base of everything that carries a model id. A copy keeps the id of its
// original; code that duplicates an object as a new one gives it a fresh id.
class IdentifiableObject {
public:
    IdentifiableObject();
    IdentifiableObject(const IdentifiableObject& other) = default;
    IdentifiableObject& operator=(const IdentifiableObject& other) = default;
    virtual ~IdentifiableObject() = default;

    long long getId() const { return id; }
    void setId(long long newId) { id = newId; }

private:
    long long id;
};
