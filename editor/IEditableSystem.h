// IEditableSystem: the editor's view of one creature or plant system (one adapter per system).
//
// The editor layout owns the registered adapters; their operations arrive with the inspector.
#pragma once

class IEditableSystem {
public:
    virtual ~IEditableSystem() = default;
};
