#include "win32/list_accessible.h"

#include <oleacc.h>

#include <string>
#include <utility>

#include "win32/text.h"

namespace quorvast::win32 {
namespace {

using AllocateText = BSTR(WINAPI*)(const OLECHAR*, UINT);

// As VariantInit does, without loading oleaut32 for it: the contents are not read.
void MakeEmpty(VARIANT* variant) { variant->vt = VT_EMPTY; }

// COM objects end through Release, never through a delete of the interface.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// The list box's entries by child id: 0 is the list itself, 1 to the count its entries.
class ListObject final : public IAccessible {
 public:
  ListObject(HWND list, std::wstring name, IAccessible* system, AllocateText allocate_text)
      : list_(list), name_(std::move(name)), system_(system), allocate_text_(allocate_text) {}
  ListObject(const ListObject&) = delete;
  ListObject& operator=(const ListObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      system_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch: the system's object answers.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override {
    return system_->Invoke(id, iid, locale, flags, parameters, result, exception, argument_error);
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = Count();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    return IsEntry(child) ? S_FALSE : E_INVALIDARG;  // entries are simple elements
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (IsList(child)) return Allocated(name_, name);
    if (!IsEntry(child)) return E_INVALIDARG;
    const auto index = static_cast<WPARAM>(child.lVal - 1);
    const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return E_INVALIDARG;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return Allocated(text, name);
  }
  // An entry's value is the word for its kind ("app", "history"), which the list shows
  // beside it: the entry's item data, a text that the list's window keeps.
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsEntry(child) && value != nullptr) {
      const LRESULT data = SendMessageW(list_, LB_GETITEMDATA, static_cast<WPARAM>(child.lVal - 1), 0);
      if (data != 0 && data != LB_ERR) return Allocated(reinterpret_cast<const wchar_t*>(data), value);
    }
    return ForList(child, value, [&] { return system_->get_accValue(child, value); });
  }
  // An entry says where it stands among the matches, "2 of 5", which screen readers
  // read as its place in the list.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (IsEntry(child) && text != nullptr) {
      return Allocated(Widen(std::to_string(child.lVal) + " of " + std::to_string(Count())), text);
    }
    return ForList(child, text, [&] { return system_->get_accDescription(child, text); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    MakeEmpty(role);
    if (!IsList(child) && !IsEntry(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = IsList(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (IsList(child)) return system_->get_accState(child, state);
    if (state == nullptr) return E_POINTER;
    MakeEmpty(state);
    if (!IsEntry(child)) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // The selected entry is the one the keys act on, with the caret in the box.
    if (child.lVal == Selected()) state->lVal |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return ForList(child, help, [&] { return system_->get_accHelp(child, help); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!IsList(child)) return IsEntry(child) ? S_FALSE : E_INVALIDARG;
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return ForList(child, keys, [&] { return system_->get_accKeyboardShortcut(child, keys); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return SelectedEntry(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return SelectedEntry(selection); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return ForList(child, action, [&] { return system_->get_accDefaultAction(child, action); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!IsList(child)) return IsEntry(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (IsList(child)) return system_->accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    if (!IsEntry(child)) return E_INVALIDARG;
    RECT item{};
    if (SendMessageW(list_, LB_GETITEMRECT, static_cast<WPARAM>(child.lVal - 1), reinterpret_cast<LPARAM>(&item)) ==
        LB_ERR) {
      return E_INVALIDARG;
    }
    MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&item), 2);
    *left = item.left;
    *top = item.top;
    *width = item.right - item.left;
    *height = item.bottom - item.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!IsList(start)) return IsEntry(start) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return system_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsList(child)) return IsEntry(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~ListObject() = default;

  LONG Count() const {
    const LRESULT count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<LONG>(count);
  }
  // The selected entry's child id, 0 for none.
  LONG Selected() const {
    const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? 0 : static_cast<LONG>(index) + 1;
  }
  HRESULT Allocated(const std::wstring& text, BSTR* copy) const {
    // The client frees the text with SysFreeString: it comes from oleaut32's allocator.
    *copy = allocate_text_(text.data(), static_cast<UINT>(text.size()));
    return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  static bool IsList(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  bool IsEntry(const VARIANT& child) const { return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= Count(); }

  // The list's own answer, or none for an entry (S_FALSE and no text).
  template <typename Ask>
  HRESULT ForList(const VARIANT& child, BSTR* text, Ask ask) {
    if (IsList(child)) return ask();
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    return IsEntry(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT SelectedEntry(VARIANT* entry) const {
    if (entry == nullptr) return E_POINTER;
    MakeEmpty(entry);
    const LONG selected = Selected();
    if (selected == 0) return S_FALSE;
    entry->vt = VT_I4;
    entry->lVal = selected;
    return S_OK;
  }

  HWND list_;
  std::wstring name_;
  IAccessible* system_;  // owned: one reference, given back when this object goes
  AllocateText allocate_text_;
  LONG references_ = 1;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace

ListAccessibility::ListAccessibility(std::string_view name, ComApartment& com)
    : name_(Widen(name)), oleacc_(L"oleacc.dll"), oleaut32_(L"oleaut32.dll"), com_(com) {}

LRESULT ListAccessibility::Answer(HWND list, WPARAM wparam, LPARAM lparam) {
  // The object id is a DWORD, not always sign-extended in a 64-bit lparam.
  if (static_cast<DWORD>(lparam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  using CreateStandard = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using Result = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  const auto create = oleacc_.Find<CreateStandard>("CreateStdAccessibleObject");
  const auto result = oleacc_.Find<Result>("LresultFromObject");
  // oleacc has loaded oleaut32 already: this only finds it.
  const auto allocate_text = oleaut32_.Find<AllocateText>("SysAllocStringLen");
  if (create == nullptr || result == nullptr || allocate_text == nullptr) return 0;
  com_.Enter();
  IAccessible* system = nullptr;
  if (FAILED(create(list, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&system))) || system == nullptr) {
    return 0;
  }
  auto* object = new ListObject(list, name_, system, allocate_text);
  // The result holds its own reference; a failure (a negative result) is the list box's own answer then.
  const LRESULT answer = result(IID_IAccessible, wparam, static_cast<IAccessible*>(object));
  object->Release();
  return answer > 0 ? answer : 0;
}

}  // namespace quorvast::win32
