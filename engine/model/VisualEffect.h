#pragma once

#include <memory>
#include <string>

// An image effect of the effects plug-in as chosen for a visual, a layer or the
// performance output: its name and up to four parameters of 0..255.
class VisualEffect {
public:
    static constexpr int MaxParams = 4;

    VisualEffect(const std::string& name, int paramsCount);
    VisualEffect(const VisualEffect& other);
    VisualEffect& operator=(const VisualEffect& other);

    void setParam(int index, int value);
    int getParam(int index) const;
    void setParamName(int index, const std::string& paramName);
    const std::string& getParamName(int index) const;

    int getParamsCount() const { return paramsCount; }
    void setParamsCount(int count);
    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool flag) { enabled = flag; }

    // Takes the other's name, count and enabled flag and the values and names of
    // its parameters in use; parameters beyond that count keep their values.
    void copy(const VisualEffect& other);
    VisualEffect* clone() const;
    // A copy of its own for whoever must not share effect's object; null for null.
    static std::shared_ptr<VisualEffect> copyOf(const std::shared_ptr<VisualEffect>& effect);

private:
    bool inRange(int index) const { return index >= 0 && index < paramsCount; }

    bool enabled;
    int params[MaxParams];
    std::string paramNames[MaxParams];
    std::string name;
    int paramsCount;
};
