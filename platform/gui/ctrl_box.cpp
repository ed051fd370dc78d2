/*
 * A GTK container widget with no GDK window of its own. It keeps its children in a list in the
 * order they were added, and passes sizing, placement and its own painting to the quibo::Ctrl in
 * `owner` through CtrlBoxAccess. NewCtrlBox creates the widget and sets that pointer.
 * DetachCtrlBox clears it; after that, size requests report 0, allocation only records the
 * rectangle, and drawing paints just the children.
 */
#include "platform/gui/ctrl_box.h"

#include "platform/gui/ctrl.h"

namespace {

// The GtkContainer must stay the first member, because AsBox reinterprets the GObject pointer as
// this struct. `owner` may be null.
struct QuiboBox {
  GtkContainer parent;
  quibo::Ctrl* owner;
  GList* children;
};

struct QuiboBoxClass {
  GtkContainerClass parent_class;
};

G_DEFINE_TYPE(QuiboBox, quibo_box, GTK_TYPE_CONTAINER)

QuiboBox* AsBox(gpointer p) { return reinterpret_cast<QuiboBox*>(p); }

void quibo_box_add(GtkContainer* c, GtkWidget* w) {
  QuiboBox* box = AsBox(c);
  box->children = g_list_append(box->children, w);
  gtk_widget_set_parent(w, GTK_WIDGET(c));
}

void quibo_box_remove(GtkContainer* c, GtkWidget* w) {
  QuiboBox* box = AsBox(c);
  GList* link = g_list_find(box->children, w);
  if (!link)
    return;
  // Only a visible child leaving a visible box changes the layout, so only then is a resize
  // queued. A widget not in the list is ignored.
  bool visible = gtk_widget_get_visible(w);
  gtk_widget_unparent(w);
  box->children = g_list_delete_link(box->children, link);
  if (visible && gtk_widget_get_visible(GTK_WIDGET(c)))
    gtk_widget_queue_resize(GTK_WIDGET(c));
}

// The include-internals flag is ignored; every child in the list is visited.
void quibo_box_forall(GtkContainer* c, gboolean, GtkCallback callback, gpointer data) {
  GList* l = AsBox(c)->children;
  while (l) {
    GtkWidget* w = GTK_WIDGET(l->data);
    l = l->next; // the callback may remove w
    callback(w, data);
  }
}

GType quibo_box_child_type(GtkContainer*) { return GTK_TYPE_WIDGET; }

void quibo_box_preferred_width(GtkWidget* w, gint* min, gint* nat) {
  // The minimum and natural widths are both the control's minimum width, or 0 when the box has no
  // owner.
  int cx = 0, cy = 0;
  if (QuiboBox* box = AsBox(w); box->owner)
    quibo::CtrlBoxAccess::MinSize(box->owner, cx, cy);
  *min = *nat = cx;
}

void quibo_box_preferred_height(GtkWidget* w, gint* min, gint* nat) {
  // Like the width: both heights are the control's minimum height, or 0 without an owner.
  int cx = 0, cy = 0;
  if (QuiboBox* box = AsBox(w); box->owner)
    quibo::CtrlBoxAccess::MinSize(box->owner, cx, cy);
  *min = *nat = cy;
}

void quibo_box_size_allocate(GtkWidget* w, GtkAllocation* a) {
  // The box's allocation is stored before the control is asked to place its parts, so it is
  // already current during that call.
  gtk_widget_set_allocation(w, a);
  if (QuiboBox* box = AsBox(w); box->owner)
    quibo::CtrlBoxAccess::Allocate(box->owner, *a);
}

// Children are drawn in the order they were added: a control's own drawing area first,
// then its frames and children over it. (GTK's container draws children with windows of
// their own after those without, which would hide a button on a painted strip.)
gboolean quibo_box_draw(GtkWidget* w, cairo_t* cr) {
  QuiboBox* box = AsBox(w);
  if (box->owner)
    quibo::CtrlBoxAccess::Draw(box->owner, cr);
  for (GList* l = box->children; l; l = l->next)
    gtk_container_propagate_draw(GTK_CONTAINER(w), GTK_WIDGET(l->data), cr);
  // FALSE lets other draw handlers still run.
  return FALSE;
}

void quibo_box_init(QuiboBox* box) {
  box->owner = nullptr;
  box->children = nullptr;
  // Without its own window the box paints and takes events through its parent's GDK window.
  gtk_widget_set_has_window(GTK_WIDGET(box), FALSE);
}

void quibo_box_class_init(QuiboBoxClass* k) {
  GtkWidgetClass* wk = GTK_WIDGET_CLASS(k);
  wk->get_preferred_width = quibo_box_preferred_width;
  wk->get_preferred_height = quibo_box_preferred_height;
  wk->size_allocate = quibo_box_size_allocate;
  wk->draw = quibo_box_draw;
  GtkContainerClass* ck = GTK_CONTAINER_CLASS(k);
  ck->add = quibo_box_add;
  ck->remove = quibo_box_remove;
  ck->forall = quibo_box_forall;
  ck->child_type = quibo_box_child_type;
}

} // namespace

namespace quibo {

GtkWidget* NewCtrlBox(Ctrl* owner) {
  GtkWidget* w = GTK_WIDGET(g_object_new(quibo_box_get_type(), nullptr));
  // quibo_box_init sets owner to null, so the owner can only be set after g_object_new returns.
  AsBox(w)->owner = owner;
  return w;
}

void DetachCtrlBox(GtkWidget* box) {
  // The type check makes this accept null or a widget of any other type without touching it.
  if (box && G_TYPE_CHECK_INSTANCE_TYPE(box, quibo_box_get_type()))
    AsBox(box)->owner = nullptr;
}

} // namespace quibo
