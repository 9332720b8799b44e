/*
 * Follows one touch at a time over a set of menu items and activates the item on which it ends.
 * The began handler looks for an item under the point and claims the touch only if there is one;
 * moves shift the selection, and the end handler clears it before activating. All selection
 * changes go through setSelected, which pairs the selected and unselected calls and holds a
 * reference to the current item.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ListenTouches.h"
#include "engine/ui/ScrollView.h"

namespace eng {

Menu::Menu() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _ignoreAnchorPointForPosition = true;
}

Menu::~Menu() {
    safeRelease(_selectedItem);
    // The node's own teardown unregisters the listener.
    safeRelease(_listener);
}

Menu* Menu::create() { return createWithArray(std::vector<MenuItem*>{}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (!m->initWithArray(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Menu* Menu::createWithArray(const RefVector<MenuItem>& items) { return createWithArray(items.raw()); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    int z = 0;
    // Rising z orders draw later items above earlier ones, and getItemAt prefers them where items
    // overlap.
    for (MenuItem* item : items) addChild(item, z++);

    _listener = makeTouchListener(this, /*swallow=*/true);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    if (_tracking) {
        setSelected(nullptr);
        _tracking = false;
        _trackedTouch = -1;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The item is unselected while it is still a child, which also gives up the menu's reference
    // to it.
    if (child && child == _selectedItem) setSelected(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::setSelected(MenuItem* item) {
    if (item == _selectedItem) return;
    MenuItem* old = _selectedItem;
    // The new item is stored and retained before the old one is told and released, so an item's
    // handler already sees the new selection.
    _selectedItem = item;
    safeRetain(item);
    if (old) {
        old->unselected();
        old->release();
    }
    if (item) item->selected();
}

bool Menu::canTakeTouches() const {
    // A zero scale leaves no area to touch and cannot be inverted to convert the point to node
    // space.
    if (!_enabled || _scaleX == 0 || _scaleY == 0) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemAt(const Vec2& glPoint) const {
    if (!canTakeTouches()) return nullptr;
    if (!ScrollView::isVisibleThroughScrollViews(this, glPoint)) return nullptr;
    Vec2 local = convertToNodeSpace(glPoint);
    std::vector<Node*> order = getChildrenInDrawOrder();
    // The item drawn on top wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getScaleX() == 0 || item->getScaleY() == 0) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking) return false;
    MenuItem* item = getItemAt(touch->getLocation());
    if (!item) return false;
    _tracking = true;
    _trackedTouch = touch->getID();
    setSelected(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _trackedTouch) return;
    // The selection follows the finger: sliding onto another item selects that one, and sliding
    // off all items selects none.
    setSelected(getItemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _trackedTouch) return;
    RefGuard keepMenu(this);
    // Measured before unselecting, because a selected label is enlarged and its larger box still
    // counts.
    MenuItem* over = getItemAt(touch->getLocation());
    MenuItem* item = _selectedItem;
    RefGuard keepItem(item);
    setSelected(nullptr);
    _tracking = false;
    _trackedTouch = -1;
    // Runs last, when the menu is already free for a new touch. The guards keep menu and item
    // alive if the callback removes them.
    if (item && item == over) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!_tracking || touch->getID() != _trackedTouch) return;
    setSelected(nullptr);
    _tracking = false;
    _trackedTouch = -1;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Two items 40 high with padding
    // 5 give 85, so y starts at 42.5 and their centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* c : getChildrenRef()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : getChildrenRef()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : getChildrenRef()) width += c->getContentSize().width * c->getScaleX() + padding;
    // Widths 30 and 50 with padding 10 total 90, so x starts at -45 and the centres land at -30
    // and 20.
    float x = -width / 2.0f;
    for (Node* c : getChildrenRef()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

}  // namespace eng
