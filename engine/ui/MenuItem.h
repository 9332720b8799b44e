#pragma once
// Menu items: a callback target with enabled/selected states. The callback,
// and what it captures, is kept for the item's life. The picture items keep
// their pictures as children and show one at a time; colour and opacity
// changes reach the pictures.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/core/Node.h"

namespace eng {

using ccMenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    MenuItem();
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool initWithCallback(const ccMenuCallback& callback);

    // Calls back (sender = this) when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    // The hit box in the menu's space.
    virtual Rect rect() const;

    std::string getDescriptionExtra() const override;

protected:
    ccMenuCallback _callback;
    bool _enabled = true;
    bool _selected = false;
};

// A label (any node, usually a Label) as the item; grey when disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    Rect rect() const override;

private:
    Node* _label = nullptr;  // a child
    Color3B _disabledColor{126, 126, 126};
    Color3B _colorBackup = Color3B::WHITE;
    float _scaleBackup = 1.0f;
};

// Normal, selected and disabled pictures (any nodes). Disabled shows the
// disabled picture if there is one, else the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const ccMenuCallback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int zOrder);

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// Pictures from files; an empty name means no such picture.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const ccMenuCallback& callback = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       const ccMenuCallback& callback);

    void setNormalSpriteFrameName(const std::string& frameName);
    void setSelectedSpriteFrameName(const std::string& frameName);
    void setDisabledSpriteFrameName(const std::string& frameName);
};

// Cycles through sub-items; only the selected one is shown (as the only child).
class MenuItemToggle : public MenuItem {
public:
    // Items end at the first null.
    template <class... Items>
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, Items... items) {
        std::vector<MenuItem*> list;
        bool stop = false;
        (collect(list, stop, items), ...);
        return createWithCallback(callback, list);
    }
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item = nullptr);
    bool initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const RefVector<MenuItem>& getSubItems() const { return _subItems; }
    MenuItem* getSelectedItem() const;
    unsigned getSelectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(unsigned index);

    // Advances the index, then calls back.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    static void collect(std::vector<MenuItem*>& list, bool& stop, MenuItem* item) {
        if (stop) return;
        if (item) list.push_back(item);
        else stop = true;
    }
    static void collect(std::vector<MenuItem*>&, bool& stop, std::nullptr_t) { stop = true; }
    static void collect(std::vector<MenuItem*>&, bool& stop, long) { stop = true; }
    static void collect(std::vector<MenuItem*>&, bool& stop, int) { stop = true; }

    RefVector<MenuItem> _subItems;
    unsigned _selectedIndex = 0;
    MenuItem* _shown = nullptr;  // the sub-item that is our child now
};

}  // namespace eng
