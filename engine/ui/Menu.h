#pragma once
// A layer-like holder of menu items: window-sized, position = lower-left
// corner, default position (0, 0). It takes a touch only when it begins on an
// enabled, visible item, and swallows it then.
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class Touch;

class Menu : public Layer {
public:
    Menu();
    ~Menu() override;

    static Menu* create();
    // Items end at the first null.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> list;
        bool stop = false;
        collect(list, stop, first);
        (collect(list, stop, rest), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithArray(const RefVector<MenuItem>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray(std::vector<MenuItem*>{item}); }
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The item a touch at this GL point would take, or null.
    MenuItem* getItemAt(const Vec2& glPoint) const;
    MenuItem* getSelectedItem() const { return _selectedItem; }

protected:
    // Binds the handlers below to the widget's listener.
    template <class T>
    friend EventListenerTouchOneByOne* makeTouchListener(T* node, bool swallow);
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

private:
    static void collect(std::vector<MenuItem*>& list, bool& stop, MenuItem* item) {
        if (stop) return;
        if (item) list.push_back(item);
        else stop = true;
    }
    static void collect(std::vector<MenuItem*>&, bool& stop, std::nullptr_t) { stop = true; }
    static void collect(std::vector<MenuItem*>&, bool& stop, long) { stop = true; }
    static void collect(std::vector<MenuItem*>&, bool& stop, int) { stop = true; }

    bool canTakeTouches() const;
    void setSelected(MenuItem* item);

    bool _enabled = true;
    bool _tracking = false;
    int _trackedTouch = -1;
    MenuItem* _selectedItem = nullptr;  // retained while tracking
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
