// The completion list's accessible object, read in the box's own process through the
// system's accessibility layer: what each child id answers, and what junk ids get.
// From another process, with the events, in tests/e2e/screen_reader.sh.
#include <oleacc.h>

#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

// Child ids travel as VT_I4: CHILDID_SELF, which is 0, means the list itself, and the entries
// count from 1.
VARIANT Child(LONG id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

struct Answer {
  HRESULT result = E_FAIL;
  std::wstring name;
  std::wstring value;
  std::wstring description;
  LONG role = -1;
  LONG state = -1;
};

Answer Ask(IAccessible& list, LONG id) {
  Answer answer;
  BSTR name = nullptr;
  answer.result = list.get_accName(Child(id), &name);
  if (name != nullptr) answer.name = name;
  SysFreeString(name);
  BSTR value = nullptr;
  if (list.get_accValue(Child(id), &value) == S_OK && value != nullptr) answer.value = value;
  SysFreeString(value);
  BSTR description = nullptr;
  if (list.get_accDescription(Child(id), &description) == S_OK && description != nullptr) {
    answer.description = description;
  }
  SysFreeString(description);
  VARIANT role{};
  if (list.get_accRole(Child(id), &role) == S_OK && role.vt == VT_I4) answer.role = role.lVal;
  VARIANT state{};
  if (list.get_accState(Child(id), &state) == S_OK && state.vt == VT_I4) answer.state = state.lVal;
  return answer;
}

// Used as a mask and as the expected value, so an entry must have both states or neither; one
// without the other matches no case.
constexpr LONG kSelectedState = STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;

class MatchListObject : public BoxTest {
 protected:
  // The files must exist before the path is typed, because typing is what starts the listing. Both
  // names begin with "alph", so both match.
  MatchListObject() {
    const auto files = folder_.path() / L"files";
    std::filesystem::create_directories(files);
    for (const wchar_t* name : {L"alpha1.txt", L"alpha2.txt"}) std::ofstream(files / name).put('x');
    Type(files.wstring() + L"\\alph");
  }
  ~MatchListObject() override {
    if (list_ != nullptr) list_->Release();
  }

  // The list's object, once the list shows.
  IAccessible* List() {
    if (!PumpUntil([&] { return box().match_list() != nullptr && IsWindowVisible(box().match_list()); })) {
      return nullptr;
    }
    // The object is fetched once and kept for the whole test. The fixture holds the one reference
    // and releases it in its destructor, so callers must not release what they get.
    if (list_ == nullptr) {
      AccessibleObjectFromWindow(box().match_list(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(&list_));
    }
    return list_;
  }

  IAccessible* list_ = nullptr;
};

TEST_F(MatchListObject, AnswersForTheListAndEachEntry) {
  // The folder is listed off the window's thread: Down before the list shows recalls.
  ASSERT_NE(List(), nullptr);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  IAccessible* list = List();
  LONG count = 0;
  EXPECT_EQ(list->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  struct Case {
    LONG id;
    HRESULT result;
    const wchar_t* name;
    LONG role;
    LONG selected;         // the selected and focused states it has
    const wchar_t* place;  // an entry's description; null: not looked at
    const wchar_t* kind;   // an entry's value: its kind's word; null: not looked at
  };
  for (const Case& c : {Case{CHILDID_SELF, S_OK, L"Matches", ROLE_SYSTEM_LIST, -1, nullptr, nullptr},
                        Case{1, S_OK, L"alpha1.txt", ROLE_SYSTEM_LISTITEM, 0, L"1 of 2", L"path"},
                        Case{2, S_OK, L"alpha2.txt", ROLE_SYSTEM_LISTITEM, kSelectedState, L"2 of 2", L"path"},
                        Case{3, E_INVALIDARG, L"", -1, -1, L"", L""}, Case{-5, E_INVALIDARG, L"", -1, -1, L"", L""}}) {
    const Answer answer = Ask(*list, c.id);
    EXPECT_EQ(answer.result, c.result) << c.id;
    EXPECT_EQ(answer.name, c.name) << c.id;
    EXPECT_EQ(answer.role, c.role) << c.id;
    if (c.place != nullptr) {
      EXPECT_EQ(answer.description, c.place) << c.id;
    }
    if (c.kind != nullptr) {
      EXPECT_EQ(answer.value, c.kind) << c.id;
    }
    if (c.selected >= 0) {
      EXPECT_EQ(answer.state & kSelectedState, c.selected) << c.id;
    }
  }
  VARIANT focus{};
  EXPECT_EQ(list->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 2) << "the selected entry";

  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(list->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
  RECT item{};
  SendMessageW(box().match_list(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(box().match_list(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  EXPECT_EQ((std::vector<LONG>{left, top, left + width, top + height}),
            (std::vector<LONG>{item.left, item.top, item.right, item.bottom}))
      << "where the entry shows";
  VARIANT text_child = Child(1);
  text_child.vt = VT_BSTR;  // not a child id at all
  BSTR name = nullptr;
  EXPECT_EQ(list->get_accName(text_child, &name), E_INVALIDARG);
  EXPECT_EQ(name, nullptr);
}

TEST_F(MatchListObject, WithNoEntrySelectedNoneIsFocused) {
  IAccessible* list = List();
  ASSERT_NE(list, nullptr);
  VARIANT focus{};
  EXPECT_EQ(list->get_accFocus(&focus), S_FALSE);
  EXPECT_EQ(focus.vt, VT_EMPTY);
  // A failed state call cannot pass here: Ask would leave -1, and masking that gives both bits,
  // not 0.
  EXPECT_EQ(Ask(*list, 1).state & kSelectedState, 0);
}

// The object goes to a screen reader through COM, which needs the box's thread in an
// apartment: the first question puts it in one, before any line has run. (Wine hands
// the object over without; Windows gives the stock list object then.)
TEST_F(MatchListObject, TheFirstQuestionPutsTheThreadInAnApartment) {
  ASSERT_TRUE(PumpUntil([&] { return box().match_list() != nullptr && IsWindowVisible(box().match_list()); }));
  EXPECT_NE(SendMessageW(box().match_list(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
  const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(entered, S_FALSE) << "in a single-threaded apartment already";
  if (SUCCEEDED(entered)) CoUninitialize();
}

}  // namespace
}  // namespace quorvast::testing_support
