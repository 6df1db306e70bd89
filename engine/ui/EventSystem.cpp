/*
 * Turns sampled touches into down, up and click calls on UI handlers, and lays out the canvases
 * those touches are tested against. Each frame PointerEvents brings the layout up to date, then a
 * touch that begins is raycast and stored as a press with the objects that will hear its end. A
 * touch that ends or is cancelled takes its press out again, and only an ended one can click.
 * Objects are held through Ref across that gap, because handlers may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class Handler>
Handler* HandlerOn(GameObject& object) {
  for (const auto& c : object.components()) {
    auto* handler = dynamic_cast<Handler*>(c.get());
    if (!handler) continue;
    const auto* behaviour = AsBehaviour(c.get());
    // A component that is not a Behaviour has no enabled state to test, so it counts as live.
    if (!behaviour || behaviour->isActiveAndEnabled()) return handler;
  }
  return nullptr;
}

// The first object at or above `from` with a live handler of the kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->parentObject())
    if (o->activeInHierarchy() && HandlerOn<Handler>(*o)) return o;
  return nullptr;
}

bool IsRaycastTarget(const GameObject& object, const Vector2& point) {
  for (const auto& c : object.components()) {
    const auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->raycastTarget() || !g->enabled()) continue;
    const RectTransform* rt = g->rectTransform();
    if (rt && rt->ContainsWorldPoint(point)) return true;
  }
  return false;
}

// Depth-first in drawing order: what comes later is on top, so the last hit wins.
void HitBelow(GameObject& object, const Vector2& point, GameObject*& topmost) {
  // An inactive object hides its whole subtree from the pointer.
  if (!object.activeInHierarchy()) return;
  if (IsRaycastTarget(object, point)) topmost = &object;
  const auto& children = object.children();
  // Children are tried even when the parent was missed, since they may lie outside its rectangle.
  for (size_t i = 0; i < children.size(); ++i) HitBelow(*children[i], point, topmost);
}

PointerEventData EventData(int pointerId, const Vector2& position, const Vector2& pressPosition, GameObject* press) {
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = position;
  data.pressPosition = pressPosition;
  data.pointerPress = press;
  return data;
}
}  // namespace

EventSystem::EventSystem() {
  canvases_.reserve(16);
  sorted_.reserve(16);
  presses_.reserve(8);
  Runtime::Current().Require<InputSystem>();  // sampled before the pointer events of each frame
}

EventSystem& EventSystem::Current() { return Runtime::Current().Require<EventSystem>(); }

void EventSystem::AddCanvas(Canvas* canvas) {
  // Appending keeps the order of enabling, which decides between canvases of equal sorting order.
  canvases_.emplace_back(canvas);
  laidOut_ = false;
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  const Ref<Canvas> ref(canvas);
  // Entries whose canvas is already gone are swept out along with this one.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == ref || !c; });
  laidOut_ = false;  // a canvas below it may be a root canvas now
}

void EventSystem::SortCanvases() const {
  // Sorting orders can change at any time: sort on every use, stably (insertion sort, no memory).
  sorted_.clear();
  for (const Ref<Canvas>& c : canvases_)
    if (c) sorted_.push_back(c);
  // The strict comparison keeps equal orders in place: 2, 0, 0 becomes 0, 0, 2 with the two zeros
  // still in the order they were enabled.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && sorted_[j - 1]->sortingOrder() > sorted_[j]->sortingOrder(); --j)
      std::swap(sorted_[j - 1], sorted_[j]);
}

const std::vector<Ref<Canvas>>& EventSystem::canvases() const {
  SortCanvases();
  // The reference is to a shared buffer that the next canvases() or Raycast call refills, so don't
  // hold on to it.
  return sorted_;
}

GameObject* EventSystem::Raycast(const Vector2& point) const {
  SortCanvases();
  GameObject* topmost = nullptr;
  for (size_t i = 0; i < sorted_.size(); ++i) {
    Canvas* c = sorted_[i].Get();
    // Nested canvases are skipped because the walk from their root reaches them as ordinary
    // children.
    if (!c || !c->isActiveAndEnabled() || !c->IsRootCanvas()) continue;
    // The same result is carried through all canvases, so a hit in a higher one replaces a hit in
    // a lower one.
    HitBelow(*c->gameObject(), point, topmost);
  }
  return topmost;
}

EventSystem::LayoutInputs EventSystem::CurrentLayoutInputs() {
  return LayoutInputs{RectTransform::ChangeCount(), GameObject::HierarchyChangeCount(), Canvas::SettingsChangeCount(),
                      Screen::width(), Screen::height()};
}

void EventSystem::LayoutCanvases() {
  // Anything that moves the root canvas (its own transform or one above it) reaches it as a change
  // of an element, so with the same inputs a layout would move nothing.
  if (laidOut_ && laidOutWith_ == CurrentLayoutInputs()) return;
  for (size_t i = 0; i < canvases_.size(); ++i)  // by index: a layout never adds canvases, but be safe
    if (Canvas* c = canvases_[i].Get(); c && c->isActiveAndEnabled() && c->IsRootCanvas()) c->Layout();
  // Read after the loop, so that changes made by the layout itself don't ask for another.
  laidOutWith_ = CurrentLayoutInputs();
  laidOut_ = true;
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
  GameObject* target = Raycast(position);
  Press press;
  press.pointerId = pointerId;
  press.pressPosition = position;
  press.target = target;
  // The listeners for the release are settled now, wherever the pointer is lifted later.
  press.upHandler = FindHandlerObject<IPointerUpHandler>(target);
  press.clickHandler = FindHandlerObject<IPointerClickHandler>(target);
  // A second down with the same id replaces the old press, which then gets no up call.
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
  // Stored before the handler runs, so the press is complete whatever the handler does.
  presses_.push_back(press);
  if (GameObject* o = FindHandlerObject<IPointerDownHandler>(target))
    HandlerOn<IPointerDownHandler>(*o)->OnPointerDown(EventData(pointerId, position, position, target));
}

void EventSystem::PointerUp(int pointerId, const Vector2& position, bool canceled) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  // Copied and erased before any handler is called, so nothing below depends on presses_ staying
  // unchanged.
  const Press press = *it;
  presses_.erase(it);
  const PointerEventData data = EventData(pointerId, position, press.pressPosition, press.target.Get());
  if (GameObject* o = press.upHandler.Get(); o && o->activeInHierarchy())
    if (auto* h = HandlerOn<IPointerUpHandler>(*o)) h->OnPointerUp(data);
  if (canceled) return;
  GameObject* pressed = press.clickHandler.Get();
  if (!pressed || !pressed->activeInHierarchy()) return;
  // Compares click handlers, not raycast targets: pressing a button's label and lifting over its
  // background still clicks. The raycast runs after the up handler, so it sees what that handler
  // changed.
  if (FindHandlerObject<IPointerClickHandler>(Raycast(position)) != pressed) return;  // lifted elsewhere
  if (auto* h = HandlerOn<IPointerClickHandler>(*pressed)) h->OnPointerClick(data);
}

// No raycast is made, so graphics covering the target don't matter, and no press is stored. Each
// handler is looked up only after the previous one ran, as that one may have deactivated objects.
void EventSystem::Tap(GameObject* target) {
  if (!target || !target->activeInHierarchy()) return;
  Vector2 point(0, 0);
  if (const auto* rt = dynamic_cast<const RectTransform*>(target->transform())) point = Vector2(rt->position());
  const PointerEventData data = EventData(-1, point, point, target);
  if (GameObject* o = FindHandlerObject<IPointerDownHandler>(target)) HandlerOn<IPointerDownHandler>(*o)->OnPointerDown(data);
  if (GameObject* o = FindHandlerObject<IPointerUpHandler>(target)) HandlerOn<IPointerUpHandler>(*o)->OnPointerUp(data);
  if (GameObject* o = FindHandlerObject<IPointerClickHandler>(target))
    HandlerOn<IPointerClickHandler>(*o)->OnPointerClick(data);
}

void EventSystem::PointerEvents() {
  // Must come first, or the raycasts would test rectangles from before the latest changes.
  LayoutCanvases();
  const std::vector<Touch>& touches = Runtime::Current().Require<InputSystem>().touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch t = touches[i];  // a copy: handlers may feed input
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
      default: break;
    }
  }
}

// Picks up what changed since the pointer events; it costs only a comparison when nothing did.
void EventSystem::EndOfFrame() { LayoutCanvases(); }

}  // namespace engine
