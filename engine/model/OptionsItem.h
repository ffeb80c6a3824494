#pragma once

#include <string>

// One entry of an option list offered to the interface.
class OptionsItem {
public:
    OptionsItem(int id, const std::string& name);

    int getId() const { return id; }
    const std::string& getName() const { return name; }

private:
    int id;
    std::string name;
};
