// IWorldComponent: the editor's view of one group of world settings (day and night, fog, weather...).
//
// The editor layout owns the registered components; their parameters arrive with the inspector.
#pragma once

class IWorldComponent {
public:
    virtual ~IWorldComponent() = default;
};
