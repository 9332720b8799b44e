/*
 * Implements the items a menu can hold: a plain callback item, and variants that show a label, up
 * to three pictures or one of several sub-items. A menu finds an item by its rect, calls selected
 * and unselected as the touch moves, and calls activate when the touch ends on it. The variants
 * override these calls to change their look and pass on to the base class, which keeps the flags
 * and runs the callback. Their order matters: some overrides must compare with the old flag before
 * the base class stores the new one, others redraw from the new flag.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace eng {

namespace {
// Shared ending of the create functions: an item whose init failed is deleted and null returned,
// otherwise the caller gets an autoreleased item and must retain it or add it to a parent to keep
// it.
template <class T>
T* finish(T* item, bool ok) {
    if (!ok) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}
}  // namespace

// --- MenuItem ---

MenuItem::MenuItem() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    // Labels and pictures are children of the item, so tinting or fading the item reaches them
    // through these two flags.
    _cascadeColor = true;
    _cascadeOpacity = true;
}

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* item = new MenuItem();
    return finish(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item from its menu, so a reference is held until the call
    // returns.
    RefGuard keep(this);
    // A copy: the callback may replace itself.
    ccMenuCallback cb = _callback;
    cb(this);
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

// The box is in the parent's space, the same space into which the menu converts the touch point.
Rect MenuItem::rect() const { return getBoundingBox(); }

std::string MenuItem::getDescriptionExtra() const { return _enabled ? " enabled=1" : " enabled=0"; }

// --- MenuItemLabel ---

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    auto* item = new MenuItemLabel();
    return finish(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    _colorBackup = Color3B::WHITE;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // The old label leaves before the new one is stored. A null label leaves an item of zero size.
    if (_label) removeChild(_label, true);
    _label = label;
    if (!label) {
        setContentSize(Size::ZERO);
        return;
    }
    // With its anchor and position at the lower-left corner, the label exactly covers the item's
    // content box.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    addChild(label);
    setContentSize(label->getContentSize());
}

Rect MenuItemLabel::rect() const {
    // The label's text may have changed since it was set.
    if (!_label) return getBoundingBox();
    // If the label was 100 wide when set and is 140 now, a 0.5 anchor moves from 50 to 70. The
    // shift of -20 makes the box run from -20 to 120, still centred on 50.
    Size s = _label->getContentSize();
    AffineTransform m = getNodeToParentTransform();
    Vec2 anchorPx(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    Vec2 newAnchorPx(_anchorPoint.x * s.width, _anchorPoint.y * s.height);
    // Keep the anchor where it is while measuring with the label's current size.
    AffineTransform fix = AffineTransform::translation(anchorPx.x - newAnchorPx.x, anchorPx.y - newAnchorPx.y);
    return (m * fix).applyToRect(Rect(0, 0, s.width, s.height));
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a real change: a second disable would otherwise save the disabled colour as the
    // one to restore.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    // Comes last because the test above needs the previous flag.
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    // The scale is saved only on the first call, so repeated selection does not compound: 1.0
    // becomes 1.2 and not 1.44.
    if (!_selected) _scaleBackup = getScale();
    MenuItem::selected();
    setScale(_scaleBackup * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    // Without a prior selection the saved scale may be outdated and would overwrite one the game
    // has set since.
    if (_selected) setScale(_scaleBackup);
    MenuItem::unselected();
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    auto* item = new MenuItemSprite();
    return finish(item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the picture in a slot and keeps it a child of the item. Passing null empties the slot;
// passing a picture that already has a parent is logged and leaves the old one in place.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    if (slot == image) return;
    if (image) {
        if (image->getParent()) {
            log("MenuItemSprite: picture already has a parent");
            return;
        }
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image, zOrder);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image, 0);
    // Only the normal picture sets the item's size, and clearing it keeps the last size.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image, 0);
    updateImagesVisibility();
}

// Shows at most one picture. Disabled takes precedence over selected, and either state falls back
// to the normal picture if its own is not set.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    if (!_enabled) {
        if (_disabledImage) shown = _disabledImage;
    } else if (_selected && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* img : {_normalImage, _selectedImage, _disabledImage})
        if (img) img->setVisible(img == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The flag must be stored first, since the choice of picture reads it.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage ---

namespace {
Node* spriteOrNull(const std::string& file) {
    // A null here leaves the slot empty, so that state shows the normal picture instead of a
    // placeholder.
    if (file.empty()) return nullptr;
    return Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    return finish(item, item->initWithFiles("", "", "", nullptr));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, "", nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const ccMenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const ccMenuCallback& callback) {
    auto* item = new MenuItemImage();
    return finish(item, item->initWithFiles(normal, selected, disabled, callback));
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const ccMenuCallback& callback) {
    return initWithNormalSprite(spriteOrNull(normal), spriteOrNull(selected), spriteOrNull(disabled), callback);
}

void MenuItemImage::setNormalSpriteFrameName(const std::string& frameName) {
    // Goes through the normal slot, so the item also takes the size of the new frame.
    setNormalImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setSelectedSpriteFrameName(const std::string& frameName) {
    setSelectedImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setDisabledSpriteFrameName(const std::string& frameName) {
    setDisabledImage(Sprite::createWithSpriteFrameName(frameName));
}

// --- MenuItemToggle ---

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    return finish(item, item->initWithCallback(callback, items));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    return createWithCallback(nullptr, items);
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* i : items)
        if (i) _subItems.pushBack(i);
    // No list position equals this value, so the call below always shows the first sub-item; with
    // an empty list the index becomes 0.
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    _subItems.pushBack(item);
    // The first sub-item given to an empty toggle is shown at once; later ones wait for their
    // turn.
    if (!_shown) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // The bounds test also covers an empty list, where index 0 has no item.
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (_subItems.empty()) {
        _selectedIndex = 0;
        return;
    }
    // A bad index is logged and the current choice stays.
    if (index >= _subItems.size()) {
        log("MenuItemToggle: index %u out of range", index);
        return;
    }
    if (index == _selectedIndex && _shown) return;
    _selectedIndex = index;
    if (_shown) {
        // Removed without cleanup, because the sub-item stays in the list and will be shown again.
        removeChild(_shown, false);
        _shown = nullptr;
    }
    MenuItem* item = _subItems.at(index);
    // A node can have only one parent, so the sub-item first leaves the one it has, again without
    // cleanup.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item, 0);
    _shown = item;
    Size s = item->getContentSize();
    // The toggle takes the size of the shown sub-item, so its touch area can change with each
    // switch. The sub-item's centre anchor then makes it fill that box.
    setContentSize(s);
    item->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate() {
    // Steps on before the callback runs, so the callback reads the new choice. The remainder wraps
    // around: with three sub-items, index 2 goes to 0. The step happens even if no callback is
    // set.
    if (_enabled && !_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % _subItems.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = getSelectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // The menu unselects before it activates, so this reaches the sub-item that was pressed and
    // not the next one.
    if (MenuItem* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    // Every sub-item is switched, including hidden ones, so one shown later already has the right
    // state. The comparison needs the old flag, so the base call follows.
    if (_enabled != enabled)
        for (MenuItem* i : _subItems) i->setEnabled(enabled);
    MenuItem::setEnabled(enabled);
}

}  // namespace eng
