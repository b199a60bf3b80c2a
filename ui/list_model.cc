// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_model.h"

#include <utility>

namespace tavlen {
namespace {

// What a model holds; the GObject owns it.
struct ModelData {
  // One GType per column, indexed by column number; GetColumnType answers G_TYPE_INVALID for any
  // column outside this vector.
  std::vector<GType> columns;
  // Supplies the row count and each cell's value; freed together with ModelData when Finalize
  // deletes it.
  std::unique_ptr<const ListModelRows> rows;
};

// The GObject instance behind every model made here; data stays null from g_object_new until
// CreateListModel sets it, and is null again after Finalize.
struct TavlenListModel {
  GObject parent;
  ModelData* data;
  gint stamp;
};

struct TavlenListModelClass {
  GObjectClass parent_class;
};

void TreeModelInit(GtkTreeModelIface* iface);

// Registers the GObject type and makes it a GtkTreeModel whose interface methods are filled in by
// TreeModelInit.
G_DEFINE_TYPE_WITH_CODE(TavlenListModel, tavlen_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, TreeModelInit))

TavlenListModel* Self(gpointer model) {
  return G_TYPE_CHECK_INSTANCE_CAST(model, tavlen_list_model_get_type(), TavlenListModel);
}

size_t Size(GtkTreeModel* model) { return Self(model)->data->rows->size(); }

// A row's iterator carries its position; the stamp tells iterators of
// another model apart.
gboolean SetIter(GtkTreeModel* model, GtkTreeIter* iter, size_t position) {
  // A position past the end clears the stamp, marking the iterator invalid: with 3 rows, IterNext
  // from row 2 asks for position 3 and returns FALSE.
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
  // A flat list whose iterators hold nothing but a position, so an iterator stays usable after the
  // rows change; GetValue reads a position past the end as an empty row.
  return static_cast<GtkTreeModelFlags>(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}

gint GetNColumns(GtkTreeModel* model) {
  return static_cast<gint>(Self(model)->data->columns.size());
}

GType GetColumnType(GtkTreeModel* model, gint column) {
  const std::vector<GType>& columns = Self(model)->data->columns;
  return column >= 0 && static_cast<size_t>(column) < columns.size() ? columns[column]
                                                                     : G_TYPE_INVALID;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  // Only top-level paths name a row: path "2" gives index 2, while a deeper path such as "2:0"
  // finds nothing.
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  const gint index = gtk_tree_path_get_indices(path)[0];
  // A negative index is refused before the cast, which would otherwise turn it into a huge size_t.
  return index >= 0 && SetIter(model, iter, static_cast<size_t>(index));
}

GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) {
  return gtk_tree_path_new_from_indices(static_cast<gint>(PositionOf(iter)), -1);
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
  const GType type = GetColumnType(model, column);
  if (type == G_TYPE_INVALID) return;
  // The value is initialised even when the row is gone, so the caller gets the type's default
  // (empty string or 0) instead of an unset GValue.
  g_value_init(value, type);
  // An iterator of a row that is gone reads as an empty row.
  const size_t position = PositionOf(iter);
  if (position < Size(model)) Self(model)->data->rows->Get(position, column, value);
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) {
  return SetIter(model, iter, PositionOf(iter) + 1);
}

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter) {
  const size_t position = PositionOf(iter);
  // The first row has no predecessor; the stamp is cleared as SetIter does past the end.
  if (position == 0) {
    iter->stamp = 0;
    return FALSE;
  }
  return SetIter(model, iter, position - 1);
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  // Rows have no children; a null parent means the root, whose first child is row 0, which fails
  // on an empty model.
  if (parent != nullptr) return FALSE;
  return SetIter(model, iter, 0);
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) { return FALSE; }

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter) {
  // A null iterator stands for the root, whose children are all the rows.
  return iter == nullptr ? static_cast<gint>(Size(model)) : 0;
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  if (parent != nullptr || n < 0) return FALSE;
  return SetIter(model, iter, static_cast<size_t>(n));
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
  // No row has a parent, so the iterator is always marked invalid.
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
  TavlenListModel* self = Self(object);
  // Deleting ModelData also deletes the rows through its unique_ptr.
  delete self->data;
  self->data = nullptr;
  G_OBJECT_CLASS(tavlen_list_model_parent_class)->finalize(object);
}

void tavlen_list_model_class_init(TavlenListModelClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void tavlen_list_model_init(TavlenListModel* self) {
  // A random stamp per instance, so that an iterator taken from another model is unlikely to carry
  // this model's stamp.
  self->data = nullptr;
  // Tells this model's iterators apart from those of the models before.
  self->stamp = static_cast<gint>(g_random_int());
}

void SetString(GValue* value, const std::string& text) { g_value_set_string(value, text.c_str()); }

class ShownWordRows : public ListModelRows {
 public:
  // `shown` holds positions into index->rows() in display order: row 1 of the model shows
  // index->rows()[shown[1]].
  ShownWordRows(std::shared_ptr<const WordListIndex> index, std::vector<size_t> shown)
      : index_(std::move(index)), shown_(std::move(shown)) {}
  size_t size() const override { return shown_.size(); }
  void Get(size_t row, int column, GValue* value) const override {
    // A refresh of the index may have left fewer rows than it had.
    if (shown_[row] >= index_->rows().size()) return;
    const WordListRow& word = index_->rows()[shown_[row]];
    // Column 0 is the markup, 1 the count, and every other column the plain word; WordListModel
    // declares three columns, so column 2 is the word.
    switch (column) {
      case 0:
        SetString(value, word.markup);
        break;
      case 1:
        g_value_set_int(value, static_cast<gint>(word.count));
        break;
      default:
        SetString(value, word.word);
    }
  }

 private:
  std::shared_ptr<const WordListIndex> index_;
  std::vector<size_t> shown_;
};

class ConcordanceRows : public ListModelRows {
 public:
  // Keeps only a reference, so the caller's vector must outlive the model and every read of it.
  explicit ConcordanceRows(const std::vector<ConcordanceLine>& lines) : lines_(lines) {}
  size_t size() const override { return lines_.size(); }
  void Get(size_t row, int column, GValue* value) const override {
    const ConcordanceLine& line = lines_[row];
    // Column 0 gives the text before the item, 1 the item, any other column the text after.
    SetString(value, column == 0 ? line.pre : column == 1 ? line.item : line.post);
  }

 private:
  const std::vector<ConcordanceLine>& lines_;
};

}  // namespace

Glib::RefPtr<Gtk::TreeModel> CreateListModel(std::vector<GType> columns,
                                             std::unique_ptr<const ListModelRows> rows) {
  TavlenListModel* self = Self(g_object_new(tavlen_list_model_get_type(), nullptr));
  // The model has no data until this line; nothing may query it between g_object_new and here.
  self->data = new ModelData{std::move(columns), std::move(rows)};
  // Takes the reference g_object_new gave.
  return Glib::wrap(GTK_TREE_MODEL(self), false);
}

void ListRowChanged(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position) {
  GtkTreeIter iter;
  // A position with no row is ignored, so no row-changed signal is sent for it.
  if (!SetIter(model->gobj(), &iter, position)) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(position), -1);
  gtk_tree_model_row_changed(model->gobj(), path, &iter);
  gtk_tree_path_free(path);
}

Glib::RefPtr<Gtk::TreeModel> WordListModel(std::shared_ptr<const WordListIndex> index,
                                           std::vector<size_t> shown) {
  // Column types match ShownWordRows::Get: markup string, count int, word string.
  return CreateListModel({G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING},
                         std::make_unique<ShownWordRows>(std::move(index), std::move(shown)));
}

Glib::RefPtr<Gtk::TreeModel> ConcordanceModel(const std::vector<ConcordanceLine>& lines) {
  return CreateListModel({G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING},
                         std::make_unique<ConcordanceRows>(lines));
}

}  // namespace tavlen
