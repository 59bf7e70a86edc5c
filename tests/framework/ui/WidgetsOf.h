#pragma once
// Finding the widgets of one type on a screen.
#include <vector>

#include "framework/ui/Screen.h"
#include "framework/ui/Widget.h"

// The widgets of type T on `screen` (none for null), its widgets' children included.
template <class T>
std::vector<T*> WidgetsOf(Screen* screen) {
    std::vector<T*> found;
    if (!screen) return found;
    std::vector<Widget*> widgets(screen->GetWidgets());
    while (!widgets.empty()) {
        Widget* widget = widgets.back();
        widgets.pop_back();
        widgets.insert(widgets.end(), widget->GetChildren().begin(), widget->GetChildren().end());
        if (auto* typed = dynamic_cast<T*>(widget)) found.push_back(typed);
    }
    return found;
}
