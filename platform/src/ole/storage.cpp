// Compound files in memory trees: the storage, stream and lock-bytes objects,
// and the reading and writing of the OLE2 compound document format through
// libgsf (GsfInfileMSOle, GsfOutfileMSOle).
#include "plat/storage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "plat/text.h"

// Keeps compound files as trees in memory and converts them to and from the OLE2 format with
// libgsf. StgOpenStorageOnILockBytes reads all bytes at once and parses them into StorageNode
// objects; StgCreateDocfileOnILockBytes starts with an empty tree. TreeStorage and MemoryStream
// are counted views that share the nodes, so a write through one shows in others on the same node.
// The bytes change when a writable root storage is committed or destroyed, which writes the whole
// tree anew through the lock bytes into a global memory block.
const IID IID_ISequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ILockBytes = {0x0000000A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// ---------------------------------------------------------------------------
// The tree

struct StreamData {
  std::vector<BYTE> bytes;
};

// Each element holds either a stream or a storage and leaves the other pointer null. Because the
// pointers are shared, an open view keeps its data alive after the element has left the tree.
struct StorageNode {
  CLSID clsid{};
  // Elements in the order they were made: a stream or a storage per name.
  struct Element {
    std::string name;  // UTF-8
    std::shared_ptr<StreamData> stream;
    std::shared_ptr<StorageNode> storage;
  };
  std::vector<Element> elements;

  // The name has to match exactly, including case. The pointer leads into the vector and is
  // invalid once elements are added or removed.
  Element* Find(const std::string& name) {
    for (auto& e : elements)
      if (e.name == name) return &e;
    return nullptr;
  }
  void Remove(const std::string& name) {
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [&](const Element& e) { return e.name == name; }),
                   elements.end());
  }
};

// Compound-file element names: 1 to 31 UTF-16 units, none of / \ : !
bool ValidName(LPCOLESTR name, std::string* utf8) {
  if (!name) return false;
  const std::wstring wide(name);
  const std::u16string units = plat::WideToUtf16(wide);
  // The limit counts UTF-16 units, so a character outside the basic plane uses up two of the 31.
  if (units.empty() || units.size() > 31) return false;
  for (wchar_t c : wide)
    if (c == L'/' || c == L'\\' || c == L':' || c == L'!') return false;
  *utf8 = plat::WideToUtf8(wide);
  return true;
}

// A reference count shared by the small objects below.
template <class Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied first because refs_ no longer exists after the delete. It is a plain
    // integer without locking.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Not public, so that an object goes away through Release and not through a direct delete.
  ~Counted() override = default;
  // Serves QueryInterface: an accepted id adds a reference, which the caller has to release, and
  // an unknown one gives a null object.
  HRESULT Answer(REFIID iid, void** object, std::initializer_list<const IID*> iids) {
    if (!object) return E_POINTER;
    for (const IID* known : iids) {
      if (iid == *known) {
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
      }
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  // Starts at 1: whoever creates the object already holds a reference.
  ULONG refs_ = 1;
};

// ---------------------------------------------------------------------------
// Lock bytes on global memory

class HGlobalLockBytes final : public Counted<ILockBytes> {
 public:
  HGlobalLockBytes(HGLOBAL block, bool deleteOnRelease) : block_(block), delete_(deleteOnRelease) {}
  HGLOBAL Block() const { return block_; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, object, {&IID_IUnknown, &IID_ILockBytes});
  }
  HRESULT ReadAt(ULONGLONG offset, void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    const std::size_t size = GlobalSize(block_);
    ULONG n = 0;
    // Reads stop at the end of the block: at size 10, offset 8 and count 4 give 2 bytes. At or
    // past the end the result is 0 bytes and still S_OK, so callers have to look at the count.
    if (offset < size) n = static_cast<ULONG>(std::min<ULONGLONG>(count, size - offset));
    if (n) {
      auto* bytes = static_cast<BYTE*>(GlobalLock(block_));
      std::memcpy(buffer, bytes + offset, n);
      GlobalUnlock(block_);
    }
    if (read) *read = n;
    return S_OK;
  }
  HRESULT WriteAt(ULONGLONG offset, const void* buffer, ULONG count, ULONG* written) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (written) *written = 0;
    const ULONGLONG end = offset + count;
    // The block grows in place and keeps its handle, so block_ stays valid. A gap between the old
    // end and the offset is filled with zeros.
    if (end > GlobalSize(block_) && !GlobalReAlloc(block_, static_cast<std::size_t>(end), 0))
      return STG_E_INSUFFICIENTMEMORY;
    if (count) {
      auto* bytes = static_cast<BYTE*>(GlobalLock(block_));
      std::memcpy(bytes + offset, buffer, count);
      GlobalUnlock(block_);
    }
    if (written) *written = count;
    return S_OK;
  }
  HRESULT Flush() override { return S_OK; }
  HRESULT SetSize(ULONGLONG size) override {
    return GlobalReAlloc(block_, static_cast<std::size_t>(size), 0) ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize = GlobalSize(block_);
    return S_OK;
  }

 private:
  ~HGlobalLockBytes() override {
    // Without the flag the block stays with whoever passed it in.
    if (delete_) GlobalFree(block_);
  }
  HGLOBAL block_;
  bool delete_;
};

// ---------------------------------------------------------------------------
// Streams

class MemoryStream final : public Counted<IStream> {
 public:
  // Each stream object has its own position and mode, while the bytes are shared with the tree and
  // with other streams opened on the same element.
  MemoryStream(std::shared_ptr<StreamData> data, DWORD mode) : data_(std::move(data)), mode_(mode) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, object, {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream});
  }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    const auto& bytes = data_->bytes;
    ULONG n = 0;
    // Reading at or past the end, where a Seek may lead, gives 0 bytes and S_OK.
    if (pos_ < bytes.size()) n = static_cast<ULONG>(std::min<ULONGLONG>(count, bytes.size() - pos_));
    if (n) std::memcpy(buffer, bytes.data() + pos_, n);
    pos_ += n;
    if (read) *read = n;
    return S_OK;
  }
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // The two low bits hold the access mode. STGM_READ is 0, so it cannot be tested as a flag and
    // has to be compared after masking.
    if ((mode_ & 3) == STGM_READ) return STG_E_ACCESSDENIED;
    auto& bytes = data_->bytes;
    try {
      // Writing past the end fills the gap with zeros: with 4 bytes and position 6, writing 2
      // bytes gives size 8, with bytes 4 and 5 zero.
      if (pos_ + count > bytes.size()) bytes.resize(static_cast<std::size_t>(pos_ + count));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    if (count) std::memcpy(bytes.data() + pos_, buffer, count);
    pos_ += count;
    if (written) *written = count;
    return S_OK;
  }
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override {
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR) base = static_cast<LONGLONG>(pos_);
    else if (origin == STREAM_SEEK_END) base = static_cast<LONGLONG>(data_->bytes.size());
    else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
    // A target before the start is refused and the position stays put. One past the end is
    // allowed, and the stream does not grow until something is written there.
    if (base + move < 0) return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<ULONGLONG>(base + move);
    if (newPosition) *newPosition = pos_;
    return S_OK;
  }
  HRESULT SetSize(ULONGLONG size) override {
    if ((mode_ & 3) == STGM_READ) return STG_E_ACCESSDENIED;
    try {
      // The position is left alone, so after shrinking it may lie past the end.
      data_->bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }
  // Nothing to do: Write already puts its bytes into the shared tree.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize = data_->bytes.size();
    stat->grfMode = mode_;
    return S_OK;
  }

 private:
  std::shared_ptr<StreamData> data_;
  DWORD mode_;
  ULONGLONG pos_ = 0;
};

// ---------------------------------------------------------------------------
// Writing and reading the compound-file format

void WriteNode(GsfOutfile* out, const StorageNode& node) {
  // Writes a node's class id and then its elements in order, calling itself for sub-storages.
  gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out), reinterpret_cast<const guint8*>(&node.clsid));
  for (const auto& e : node.elements) {
    if (e.storage) {
      GsfOutput* child = gsf_outfile_new_child(out, e.name.c_str(), TRUE);
      WriteNode(GSF_OUTFILE(child), *e.storage);
      // gsf_outfile_new_child returns a reference owned by the caller, so each child is closed and
      // then released here.
      gsf_output_close(child);
      g_object_unref(child);
    } else {
      GsfOutput* child = gsf_outfile_new_child(out, e.name.c_str(), FALSE);
      const auto& bytes = e.stream->bytes;
      // An empty stream is not written to, but its child exists, so the name is kept in the file.
      if (!bytes.empty()) gsf_output_write(child, bytes.size(), bytes.data());
      gsf_output_close(child);
      g_object_unref(child);
    }
  }
}

bool SerializeTree(const StorageNode& root, std::vector<BYTE>* bytes) {
  gsf_init();
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* out = gsf_outfile_msole_new(sink);
  if (!out) {
    g_object_unref(sink);
    return false;
  }
  WriteNode(out, root);
  // Closing the outfile is what completes the compound file in the sink, so the bytes may be
  // fetched only afterwards.
  const bool closed = gsf_output_close(GSF_OUTPUT(out));
  g_object_unref(out);
  bool ok = closed && (gsf_output_is_closed(sink) || gsf_output_close(sink));
  if (ok) {
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    const gsf_off_t size = gsf_output_size(sink);
    try {
      // The data belongs to the sink, so it is copied before the sink is released.
      bytes->assign(data, data + size);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  g_object_unref(sink);
  return ok;
}

// Depth of sub-storages accepted when reading.
constexpr int kMaxDepth = 32;

bool ReadNode(GsfInfile* in, StorageNode* node, int depth) {
  // Bounds the recursion for deeply nested input. The root has depth 0, so 32 levels below it are
  // read and the 33rd fails the whole read.
  if (depth > kMaxDepth) return false;
  if (GSF_IS_INFILE_MSOLE(in))
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(in), reinterpret_cast<guint8*>(&node->clsid));
  const int count = gsf_infile_num_children(in);
  for (int i = 0; i < count; ++i) {
    GsfInput* child = gsf_infile_child_by_index(in, i);
    if (!child) return false;
    StorageNode::Element e;
    e.name = gsf_infile_name_by_index(in, i) ? gsf_infile_name_by_index(in, i) : "";
    bool ok = true;
    // libgsf may present a stream as an infile too, but then reports -1 children. An empty storage
    // reports 0 and so stays a storage.
    if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
      e.storage = std::make_shared<StorageNode>();
      ok = ReadNode(GSF_INFILE(child), e.storage.get(), depth + 1);
    } else {
      e.stream = std::make_shared<StreamData>();
      const gsf_off_t size = gsf_input_size(child);
      if (size < 0) {
        ok = false;
      } else if (size > 0) {
        e.stream->bytes.resize(static_cast<std::size_t>(size));
        ok = gsf_input_read(child, static_cast<std::size_t>(size), e.stream->bytes.data()) != nullptr;
      }
    }
    // The child is released before the result is tested, so the failing path does not leak it.
    g_object_unref(child);
    if (!ok) return false;
    node->elements.push_back(std::move(e));
  }
  return true;
}

bool ParseTree(const std::vector<BYTE>& bytes, StorageNode* root) {
  gsf_init();
  // FALSE leaves the bytes with the caller, so they have to outlive the source. ReadNode copies
  // all content into the tree, and nothing refers to them after the return.
  GsfInput* source = gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE);
  if (!source) return false;
  GError* error = nullptr;
  GsfInfile* in = gsf_infile_msole_new(source, &error);
  if (error) g_error_free(error);
  bool ok = false;
  if (in) {
    ok = ReadNode(in, root, 0);
    g_object_unref(in);
  }
  g_object_unref(source);
  return ok;
}

// ---------------------------------------------------------------------------
// Storages

class TreeStorage final : public Counted<IStorage> {
 public:
  // A root storage writes itself into `lockBytes` (when given and writable).
  TreeStorage(std::shared_ptr<StorageNode> node, DWORD mode, ILockBytes* lockBytes)
      : node_(std::move(node)), mode_(mode), lockBytes_(lockBytes) {
    // The storage keeps its own reference until its destructor, so the creator may release the
    // lock bytes right away.
    if (lockBytes_) lockBytes_->AddRef();
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, object, {&IID_IUnknown, &IID_IStorage});
  }
  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** stream) override {
    // Create stores an IStream pointer for a stream and an IStorage pointer for a storage, which
    // is what makes this cast and the one in CreateStorage valid.
    return Create(name, mode, false, reinterpret_cast<void**>(stream));
  }
  HRESULT OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    std::string key;
    if (!ValidName(name, &key)) return STG_E_INVALIDNAME;
    StorageNode::Element* e = node_->Find(key);
    // A name that belongs to a sub-storage counts as not found here, and OpenStorage treats a
    // stream's name the same way.
    if (!e || !e->stream) return STG_E_FILENOTFOUND;
    *stream = new MemoryStream(e->stream, mode);
    return S_OK;
  }
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** storage) override {
    return Create(name, mode, true, reinterpret_cast<void**>(storage));
  }
  HRESULT OpenStorage(LPCOLESTR name, IStorage*, DWORD mode, void*, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    std::string key;
    if (!ValidName(name, &key)) return STG_E_INVALIDNAME;
    StorageNode::Element* e = node_->Find(key);
    // The sub-storage shares the node but gets no lock bytes. What is changed through it reaches
    // the file with the root's next commit.
    if (!e || !e->storage) return STG_E_FILENOTFOUND;
    *storage = new TreeStorage(e->storage, mode, nullptr);
    return S_OK;
  }
  HRESULT Commit(DWORD) override {
    // Sub-storages and read-only storages have nothing to write out, which counts as success.
    if (!lockBytes_ || !Writable()) return S_OK;
    std::vector<BYTE> bytes;
    if (!SerializeTree(*node_, &bytes)) return STG_E_WRITEFAULT;
    // The size is set first so that a file shorter than the previous one leaves no old bytes at
    // its end.
    if (lockBytes_->SetSize(bytes.size()) != S_OK) return STG_E_INSUFFICIENTMEMORY;
    ULONG written = 0;
    const HRESULT hr = lockBytes_->WriteAt(0, bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (hr != S_OK || written != bytes.size()) return STG_E_WRITEFAULT;
    return S_OK;
  }
  HRESULT SetClass(REFCLSID clsid) override {
    if (!Writable()) return STG_E_ACCESSDENIED;
    node_->clsid = clsid;
    return S_OK;
  }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STORAGE;
    stat->grfMode = mode_;
    stat->clsid = node_->clsid;
    return S_OK;
  }
  const StorageNode& Node() const { return *node_; }
  HRESULT ElementNames(std::vector<std::wstring>* names) override {
    if (!names) return STG_E_INVALIDPOINTER;
    names->clear();
    for (const auto& e : node_->elements) names->push_back(plat::Utf8ToWide(e.name));
    return S_OK;
  }

 private:
  ~TreeStorage() override {
    // A writable root storage writes itself out as it goes (direct mode).
    if (lockBytes_ && Writable()) Commit(STGC_DEFAULT);
    if (lockBytes_) lockBytes_->Release();
  }
  bool Writable() const { return (mode_ & 3) != STGM_READ; }
  HRESULT Create(LPCOLESTR name, DWORD mode, bool storage, void** object) {
    if (!object) return STG_E_INVALIDPOINTER;
    *object = nullptr;
    if (!Writable()) return STG_E_ACCESSDENIED;
    std::string key;
    if (!ValidName(name, &key)) return STG_E_INVALIDNAME;
    // STGM_CREATE replaces an element of that name, whether stream or storage, and the new one
    // goes to the end of the order. Objects still open on the old element keep their data, but it
    // is no longer part of the file.
    if (node_->Find(key)) {
      if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      node_->Remove(key);
    }
    try {
      StorageNode::Element e;
      e.name = key;
      if (storage) {
        e.storage = std::make_shared<StorageNode>();
        *object = static_cast<IStorage*>(new TreeStorage(e.storage, mode, nullptr));
      } else {
        // The new stream object and the tree element share this data, so later writes need no
        // copying back.
        e.stream = std::make_shared<StreamData>();
        *object = static_cast<IStream*>(new MemoryStream(e.stream, mode));
      }
      node_->elements.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }

  std::shared_ptr<StorageNode> node_;
  DWORD mode_;
  // A counted reference in a root storage, null in a sub-storage.
  ILockBytes* lockBytes_;
};

// Takes the size from Stat and treats a short read as a failure. Empty lock bytes succeed with an
// empty vector, which the caller then refuses.
bool ReadAllLockBytes(ILockBytes* lockBytes, std::vector<BYTE>* bytes) {
  STATSTG stat;
  if (lockBytes->Stat(&stat, STATFLAG_NONAME) != S_OK) return false;
  try {
    bytes->resize(static_cast<std::size_t>(stat.cbSize));
  } catch (const std::bad_alloc&) {
    return false;
  }
  ULONG read = 0;
  if (bytes->empty()) return true;
  return lockBytes->ReadAt(0, bytes->data(), static_cast<ULONG>(bytes->size()), &read) == S_OK &&
         read == bytes->size();
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry points

HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** lockBytes) {
  if (!lockBytes) return E_INVALIDARG;
  *lockBytes = nullptr;
  // A handle that is not a live block is refused, while null asks for a new block of size 0 that
  // grows as it is written.
  if (block && !plat::IsGlobal(block)) return E_INVALIDARG;
  if (!block) block = GlobalAlloc(GMEM_MOVEABLE, 0);
  if (!block) return E_OUTOFMEMORY;
  try {
    *lockBytes = new HGlobalLockBytes(block, deleteOnRelease != FALSE);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  // Works for the lock bytes made here and refuses null or another implementation. The handle is
  // lent: if the lock bytes delete on release, it dies with them.
  auto* own = dynamic_cast<HGlobalLockBytes*>(lockBytes);
  if (!own) return E_INVALIDARG;
  *block = own->Block();
  return S_OK;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!lockBytes) return STG_E_INVALIDPOINTER;
  // A new file has to be written at once, so a read-only mode makes no sense here.
  if ((mode & 3) == STGM_READ) return STG_E_INVALIDFLAG;
  try {
    auto* made = new TreeStorage(std::make_shared<StorageNode>(), mode, lockBytes);
    // The lock bytes hold a valid (empty) compound file from the start.
    if (made->Commit(STGC_DEFAULT) != S_OK) {
      made->Release();
      return STG_E_WRITEFAULT;
    }
    *storage = made;
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage*, DWORD mode, void*, DWORD,
                                   IStorage** storage) {
  // The whole content is read and parsed now. Changes made to the lock bytes by others later do
  // not reach the tree, and a commit overwrites them.
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!lockBytes) return STG_E_INVALIDPOINTER;
  std::vector<BYTE> bytes;
  if (!ReadAllLockBytes(lockBytes, &bytes)) return STG_E_READFAULT;
  auto root = std::make_shared<StorageNode>();
  // Empty input is refused before the parser sees it; unlike StgCreateDocfileOnILockBytes, opening
  // does not make a new file.
  if (bytes.empty() || !ParseTree(bytes, root.get())) return STG_E_INVALIDHEADER;
  try {
    *storage = new TreeStorage(std::move(root), mode, lockBytes);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

HRESULT plat::CompoundFileBytes(IStorage* storage, std::vector<BYTE>* bytes) {
  // Writes the tree as it stands, including changes not yet committed. A sub-storage works too and
  // becomes the root of the result.
  auto* tree = dynamic_cast<TreeStorage*>(storage);
  if (!tree || !bytes) return E_INVALIDARG;
  return SerializeTree(tree->Node(), bytes) ? S_OK : STG_E_WRITEFAULT;
}

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid) {
  return storage ? storage->SetClass(clsid) : STG_E_INVALIDPOINTER;
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
  if (!storage || !clsid) return STG_E_INVALIDPOINTER;
  STATSTG stat;
  const HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
  // On failure the caller's class id stays unchanged.
  if (hr == S_OK) *clsid = stat.clsid;
  return hr;
}
