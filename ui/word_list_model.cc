/*
 * Presents a shared WordListIndex to GTK as a flat list, where row n reads index->rows()[shown[n]]
 * on demand. An iterator holds only its row position and the model's stamp. SetIter is where a
 * position is checked against the size of shown; GetIter, IterNext, IterChildren, IterNthChild and
 * RowChanged all go through it. Create must attach data before the model is used, since the row
 * functions dereference it, and Finalize deletes it.
 */
#include "ui/word_list_model.h"

#include <utility>

namespace tavlen {
namespace {

// What the model holds; the GObject owns it.
struct ModelData {
  std::shared_ptr<const WordListIndex> index;
  // Indices into index->rows() in display order; its size is the model's row count.
  std::vector<size_t> shown;
};

struct TavlenWordListModel {
  GObject parent;
  ModelData* data;
  // Copied into each valid iterator; a failed move sets the iterator's stamp to 0 instead.
  gint stamp;
};

struct TavlenWordListModelClass {
  GObjectClass parent_class;
};

void TreeModelInit(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(TavlenWordListModel, tavlen_word_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, TreeModelInit))

TavlenWordListModel* Self(GtkTreeModel* model) {
  return G_TYPE_CHECK_INSTANCE_CAST(model, tavlen_word_list_model_get_type(), TavlenWordListModel);
}

size_t Size(GtkTreeModel* model) { return Self(model)->data->shown.size(); }

// A row's iterator carries its position; the stamp tells iterators of
// another model apart.
gboolean SetIter(GtkTreeModel* model, GtkTreeIter* iter, size_t position) {
  // With three shown rows, position 3 fails here, so IterNext from the last row ends the walk.
  if (position >= Size(model)) {
    iter->stamp = 0;
    return FALSE;
  }
  iter->stamp = Self(model)->stamp;
  iter->user_data = GSIZE_TO_POINTER(position);
  iter->user_data2 = nullptr;
  iter->user_data3 = nullptr;
  return TRUE;
}

size_t PositionOf(GtkTreeIter* iter) { return GPOINTER_TO_SIZE(iter->user_data); }

GtkTreeModelFlags GetFlags(GtkTreeModel*) {
  // Iterators can persist because they hold a position, not a pointer into the data, and no row
  // has children.
  return static_cast<GtkTreeModelFlags>(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}

// One column for each of kMarkupColumn, kCountColumn and kWordColumn.
gint GetNColumns(GtkTreeModel*) { return 3; }

GType GetColumnType(GtkTreeModel*, gint column) {
  // Every column but the count, including any out-of-range number, is typed string.
  return column == WordListModel::kCountColumn ? G_TYPE_INT : G_TYPE_STRING;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  // Only top-level paths exist; a negative index is rejected before the size_t cast, where -1
  // would become a huge position.
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  const gint index = gtk_tree_path_get_indices(path)[0];
  return index >= 0 && SetIter(model, iter, static_cast<size_t>(index));
}

GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) {
  return gtk_tree_path_new_from_indices(static_cast<gint>(PositionOf(iter)), -1);
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
  g_value_init(value, GetColumnType(model, column));
  // An iterator of a row that is gone reads as an empty row.
  const ModelData& data = *Self(model)->data;
  const size_t position = PositionOf(iter);
  // The second test covers a shown entry that points past the end of the index's rows.
  if (position >= data.shown.size() || data.shown[position] >= data.index->rows().size()) return;
  const WordListRow& row = data.index->rows()[data.shown[position]];
  if (column == WordListModel::kCountColumn) {
    g_value_set_int(value, static_cast<gint>(row.count));
  } else {
    // Any string column other than markup reads the plain word.
    g_value_set_string(
        value, column == WordListModel::kMarkupColumn ? row.markup.c_str() : row.word.c_str());
  }
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) {
  return SetIter(model, iter, PositionOf(iter) + 1);
}

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter) {
  const size_t position = PositionOf(iter);
  if (position == 0) {
    iter->stamp = 0;
    return FALSE;
  }
  return SetIter(model, iter, position - 1);
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  // Only the root, passed as null, has children.
  if (parent != nullptr) return FALSE;
  return SetIter(model, iter, 0);
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) { return FALSE; }

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter) {
  // A null iterator means the root, whose children are all shown rows.
  return iter == nullptr ? static_cast<gint>(Size(model)) : 0;
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  if (parent != nullptr || n < 0) return FALSE;
  return SetIter(model, iter, static_cast<size_t>(n));
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
  iter->stamp = 0;
  return FALSE;
}

void TreeModelInit(GtkTreeModelIface* iface) {
  iface->get_flags = GetFlags;
  iface->get_n_columns = GetNColumns;
  iface->get_column_type = GetColumnType;
  iface->get_iter = GetIter;
  iface->get_path = GetPath;
  iface->get_value = GetValue;
  iface->iter_next = IterNext;
  iface->iter_previous = IterPrevious;
  iface->iter_children = IterChildren;
  iface->iter_has_child = IterHasChild;
  iface->iter_n_children = IterNChildren;
  iface->iter_nth_child = IterNthChild;
  iface->iter_parent = IterParent;
}

void Finalize(GObject* object) {
  auto* self =
      G_TYPE_CHECK_INSTANCE_CAST(object, tavlen_word_list_model_get_type(), TavlenWordListModel);
  // The model alone owns data, which Create allocated.
  delete self->data;
  self->data = nullptr;
  G_OBJECT_CLASS(tavlen_word_list_model_parent_class)->finalize(object);
}

void tavlen_word_list_model_class_init(TavlenWordListModelClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void tavlen_word_list_model_init(TavlenWordListModel* self) {
  self->data = nullptr;
  // Tells this model's iterators apart from those of the models before.
  self->stamp = static_cast<gint>(g_random_int());
}

}  // namespace

Glib::RefPtr<Gtk::TreeModel> WordListModel::Create(std::shared_ptr<const WordListIndex> index,
                                                   std::vector<size_t> shown) {
  auto* self =
      static_cast<TavlenWordListModel*>(g_object_new(tavlen_word_list_model_get_type(), nullptr));
  // Data is attached before the model is wrapped, so no view can query a model without data.
  self->data = new ModelData{std::move(index), std::move(shown)};
  // Takes the reference g_object_new gave.
  return Glib::wrap(GTK_TREE_MODEL(self), false);
}

size_t WordListModel::RowAt(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position) {
  // at() throws std::out_of_range for a position past the shown rows.
  return Self(model->gobj())->data->shown.at(position);
}

void WordListModel::RowChanged(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position) {
  GtkTreeIter iter;
  // An out-of-range position sends no signal.
  if (!SetIter(model->gobj(), &iter, position)) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(position), -1);
  gtk_tree_model_row_changed(model->gobj(), path, &iter);
  gtk_tree_path_free(path);
}

}  // namespace tavlen
