// Recursive-descent parser of the application language. Every loop either
// consumes a token or stops, so bad input cannot make it hang; an error
// skips the rest of the line.
#include "compiler/parser.h"

#include <set>

namespace qx::lang {

namespace {

const std::set<std::string> kReserved = {
    "and", "as", "case", "catch", "class", "const", "dim", "do", "else", "elseif", "end", "event",
    "exception", "exit", "false", "finally", "for", "function", "if", "implements", "inherits", "interface",
    "is", "isa", "loop", "me", "mod", "module", "new", "next", "nil", "not", "or", "property", "raise", "return",
    "redim", "select", "self", "static", "step", "sub", "then", "to", "trace", "true", "try", "until", "wend",
    "while", "quit", "raiseevent"};

struct SyntaxError {};

class Parser {
 public:
  Parser(std::vector<Token> toks, Program& prog, Diagnostics& d) : t_(std::move(toks)), prog_(prog), diag_(d) {}

  void run() {
    while (!at(Tok::End) && !diag_.full()) {
      if (at(Tok::Newline)) {
        next();
        continue;
      }
      try {
        topLevel();
      } catch (SyntaxError&) {
        skipLine();
      }
    }
  }

 private:
  std::vector<Token> t_;
  size_t p_ = 0;
  Program& prog_;
  Diagnostics& diag_;
  ClassDecl* implicitModule_ = nullptr;
  int blockDepth_ = 0;

  // --- token helpers ---
  const Token& cur() const { return t_[p_]; }
  const Token& peek(int k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
  bool at(Tok k) const { return cur().kind == k; }
  bool atWord(const char* w) const { return cur().kind == Tok::Name && cur().lower == w; }
  bool peekWord(int k, const char* w) const { return peek(k).kind == Tok::Name && peek(k).lower == w; }
  bool atOp(const char* op) const { return cur().kind == Tok::Op && cur().text == op; }
  void next() {
    if (!at(Tok::End)) p_++;
  }
  bool acceptWord(const char* w) {
    if (!atWord(w)) return false;
    next();
    return true;
  }
  bool acceptOp(const char* op) {
    if (!atOp(op)) return false;
    next();
    return true;
  }
  [[noreturn]] void fail(const std::string& msg) {
    diag_.error(cur().pos, msg);
    throw SyntaxError{};
  }
  std::string describe(const Token& t) const {
    switch (t.kind) {
      case Tok::Newline: return "end of line";
      case Tok::End: return "end of file";
      case Tok::String: return "string \"" + t.text + "\"";
      default: return "'" + t.text + "'";
    }
  }
  void expectWord(const char* w, const char* display) {
    if (!acceptWord(w)) fail(std::string("expected '") + display + "' but found " + describe(cur()));
  }
  void expectOp(const char* op) {
    if (!acceptOp(op)) fail(std::string("expected '") + op + "' but found " + describe(cur()));
  }
  void expectLineEnd() {
    if (!at(Tok::Newline) && !at(Tok::End)) fail("expected end of line but found " + describe(cur()));
    next();
  }
  void skipLine() {
    while (!at(Tok::Newline) && !at(Tok::End)) next();
    next();
  }
  // Parses the opening line of a block (up to and with its line end); after
  // an error there the rest of the line is skipped and the caller reads the
  // block on to its end, so that its lines and its end are not reported
  // again as out of place.
  template <class Line>
  void openingLine(Line line) {
    try {
      line();
    } catch (SyntaxError&) {
      skipLine();
    }
  }
  // Whether the current line's last token is the word w.
  bool lineEndsWith(const char* w) const {
    size_t i = p_;
    while (t_[i].kind != Tok::Newline && t_[i].kind != Tok::End) i++;
    return i > p_ && t_[i - 1].kind == Tok::Name && t_[i - 1].lower == w;
  }
  std::string name(const char* what) {
    if (!at(Tok::Name)) fail(std::string("expected ") + what + " but found " + describe(cur()));
    if (kReserved.count(cur().lower)) fail(std::string("expected ") + what + " but found keyword '" + cur().text + "'");
    std::string n = cur().text;
    next();
    return n;
  }
  // type = name
  TypeRef typeRef() {
    TypeRef r;
    r.pos = cur().pos;
    r.name = name("a type name");
    return r;
  }

  // --- declarations ---
  // top-level = container | window | menu-bar | member   (members outside a module form an implicit one)
  void topLevel() {
    if (atWord("module") || atWord("class") || atWord("interface")) {
      container();
      return;
    }
    if (atWord("window") && peek().kind == Tok::Name) {
      window();
      return;
    }
    if (atWord("menubar")) {
      menuBar();
      return;
    }
    if (atWord("declare")) {
      pluginGlobal();
      return;
    }
    if (atWord("end")) fail("'End " + peek().text + "' without a matching block");
    // Members outside any module belong to an implicit global module.
    if (!implicitModule_) {
      auto m = std::make_unique<ClassDecl>();
      m->kind = ClassDecl::Module;
      m->name = "";
      m->labelName = "";
      m->pos = cur().pos;
      implicitModule_ = m.get();
      prog_.decls.push_back(std::move(m));
    }
    member(*implicitModule_);
  }

  enum class BlockEnd { Closed, Stopped, EndOfFile };

  // The lines of a block closed by "End <endWord>": blank lines are skipped,
  // the End line is consumed, and a syntax error skips the rest of its line.
  // `line` parses one line and returns false to stop the block early (after
  // reporting why).
  template <class Line>
  BlockEnd blockLines(const char* endWord, Line line) {
    while (!at(Tok::End) && !diag_.full()) {
      if (at(Tok::Newline)) {
        next();
        continue;
      }
      if (atWord("end") && peekWord(1, endWord)) {
        next();
        next();
        expectLineEnd();
        return BlockEnd::Closed;
      }
      try {
        if (!line()) return BlockEnd::Stopped;
      } catch (SyntaxError&) {
        skipLine();
      }
    }
    return BlockEnd::EndOfFile;
  }

  bool atDeclaration() { return atWord("module") || atWord("class") || atWord("interface"); }

  // container = ("Module" | "Class" | "Interface") name header? EOL (header EOL | member)* "End" that-word
  void container() {
    auto d = std::make_unique<ClassDecl>();
    const char* endWord = atWord("module") ? "module" : atWord("class") ? "class" : "interface";
    const char* endName = atWord("module") ? "Module" : atWord("class") ? "Class" : "Interface";
    d->kind = atWord("module") ? ClassDecl::Module : atWord("class") ? ClassDecl::Class : ClassDecl::Interface;
    next();
    d->pos = cur().pos;
    d->name = name("a name");
    d->labelName = d->name;
    ClassDecl* decl = d.get();
    prog_.decls.push_back(std::move(d));
    header(*decl);
    expectLineEnd();
    BlockEnd how = blockLines(endWord, [&] {
      if (atDeclaration()) {
        diag_.error(cur().pos, std::string("missing 'End ") + endName + "' before this declaration");
        return false;
      }
      if (atWord("inherits") || atWord("implements")) {
        header(*decl);
        expectLineEnd();
      } else {
        member(*decl);
      }
      return true;
    });
    if (how == BlockEnd::EndOfFile) diag_.error(cur().pos, std::string("missing 'End ") + endName + "' at end of file");
  }

  // Window Name [Inherits Class]: design-time properties ("Key = value"),
  // controls, and the window's own members.
  // window = "Window" name ("Inherits" type)? EOL (setting | control | member)* "End" "Window"
  void window() {
    auto d = std::make_unique<ClassDecl>();
    d->kind = ClassDecl::Window;
    next();
    d->pos = cur().pos;
    d->name = name("a window name");
    d->labelName = d->name;
    ClassDecl* decl = d.get();
    prog_.decls.push_back(std::move(d));
    header(*decl);
    expectLineEnd();
    BlockEnd how = blockLines("window", [&] {
      if (atDeclaration()) {
        diag_.error(cur().pos, "missing 'End Window' before this declaration");
        return false;
      }
      if (isSetting()) decl->settings.push_back(setting());
      else if (atWord("control") && peek().kind == Tok::Name) control(*decl);
      else if (atWord("bind") && peek().kind == Tok::Name) binding(*decl);
      else member(*decl);
      return true;
    });
    if (how == BlockEnd::EndOfFile) diag_.error(cur().pos, "missing 'End Window' at end of file");
  }

  // MenuBar / Menu Name = "Text" / Item Name = "Text" [Key "K"] [As Class]
  // (each item optionally followed by its Event handlers) / End Menu / End MenuBar
  // menu-bar = "MenuBar" EOL menu* "End" "MenuBar"
  void menuBar() {
    if (prog_.hasMenuBar) diag_.error(cur().pos, "the program already has a MenuBar");
    prog_.hasMenuBar = true;
    prog_.menuBarPos = cur().pos;
    next();
    expectLineEnd();
    BlockEnd how = blockLines("menubar", [&] {
      if (!atWord("menu")) fail("expected 'Menu' or 'End MenuBar' but found " + describe(cur()));
      menu();
      return true;
    });
    if (how == BlockEnd::EndOfFile) diag_.error(cur().pos, "missing 'End MenuBar' at end of file");
  }

  // A global method that a plug-in registers at start-up: its signature,
  // which calls are checked against; the runtime binds the calls by name.
  // plugin-global = "Declare" "Plugin" ("Sub" | "Function") signature EOL
  void pluginGlobal() {
    next();
    expectWord("plugin", "Plugin");
    if (atWord("class")) {
      pluginClass();
      return;
    }
    if (!atWord("sub") && !atWord("function"))
      fail("expected 'Sub', 'Function' or 'Class' after 'Declare Plugin' but found " + describe(cur()));
    auto f = std::make_unique<FuncDecl>();
    f->kind = atWord("sub") ? FuncKind::Sub : FuncKind::Function;
    next();
    signature(*f, "a method name");
    if (f->kind == FuncKind::Function && f->result.name.empty()) fail("a Function needs 'As' and a result type");
    if (f->kind == FuncKind::Sub && !f->result.name.empty()) diag_.error(f->result.pos, "a Sub has no result type; use Function");
    expectLineEnd();
    prog_.pluginGlobals.push_back(std::move(f));
  }

  // A class that a plug-in registers at start-up: what it inherits and the
  // signatures of the members programs may use.
  // plugin-class = "Declare" "Plugin" "Class" name ("Inherits" type)?
  //                ("Implements" type ("," type)*)? EOL plugin-member* "End" "Class"
  void pluginClass() {
    next();
    auto c = std::make_unique<PluginClassDecl>();
    c->pos = cur().pos;
    c->name = name("a class name");
    if (acceptWord("inherits")) c->inherits = typeRef();
    if (acceptWord("implements")) {
      do c->implements.push_back(typeRef());
      while (acceptOp(","));
    }
    expectLineEnd();
    PluginClassDecl* decl = c.get();
    prog_.pluginClasses.push_back(std::move(c));
    BlockEnd how = blockLines("class", [&] {
      if (atDeclaration() || atWord("declare") || atWord("window")) {
        diag_.error(cur().pos, "missing 'End Class' before this declaration");
        return false;
      }
      decl->members.push_back(pluginMember());
      return true;
    });
    if (how == BlockEnd::EndOfFile) diag_.error(cur().pos, "missing 'End Class' at end of file");
  }

  // plugin-member = ("Property" | "Sub" | "Function" | "Event") signature EOL
  // A property with parameters is indexed ("Property List(row As Integer) As String").
  std::unique_ptr<FuncDecl> pluginMember() {
    auto f = std::make_unique<FuncDecl>();
    if (atWord("property")) f->kind = FuncKind::PropertyGet;
    else if (atWord("sub")) f->kind = FuncKind::Sub;
    else if (atWord("function")) f->kind = FuncKind::Function;
    else if (atWord("event")) f->kind = FuncKind::EventDeclaration;
    else fail("expected 'Property', 'Sub', 'Function', 'Event' or 'End Class' but found " + describe(cur()));
    next();
    signature(*f, "a member name");
    if (f->kind == FuncKind::PropertyGet && f->result.name.empty()) fail("a property needs 'As' and a type");
    if (f->kind == FuncKind::Function && f->result.name.empty()) fail("a Function needs 'As' and a result type");
    if (f->kind == FuncKind::Sub && !f->result.name.empty()) diag_.error(f->result.pos, "a Sub has no result type; use Function");
    expectLineEnd();
    return f;
  }

  // string-literal = STRING
  std::string stringLiteral(const char* what) {
    if (!at(Tok::String)) fail(std::string("expected ") + what + " (a string) but found " + describe(cur()));
    std::string v = cur().text;
    next();
    return v;
  }

  // menu = "Menu" name "=" string-literal EOL menu-entries "End" "Menu"
  void menu() {
    next();
    MenuDecl m;
    m.pos = cur().pos;
    m.name = name("a menu name");
    expectOp("=");
    m.text = stringLiteral("the menu's title");
    expectLineEnd();
    prog_.menus.push_back(std::move(m));
    MenuDecl& menu = prog_.menus.back();
    BlockEnd how = menuEntries(menu.items, nullptr, "menu");
    if (how != BlockEnd::Closed) diag_.error(cur().pos, "missing 'End Menu' for menu '" + menu.name + "'");
  }

  // menu-entries = (menu-item | submenu | item-handler)*
  // An Event handler belongs to the item before it; at the head of a
  // submenu, to the submenu's own item.
  BlockEnd menuEntries(std::vector<MenuItemDecl>& items, MenuItemDecl* owner, const char* endWord) {
    return blockLines(endWord, [&] {
      if (atWord("end") || atWord("menu")) return false;
      if (atWord("item") || atWord("submenu")) {
        bool sub = atWord("submenu");
        items.push_back(menuItem());
        if (sub) submenu(items.back());
      } else if (atWord("event") && (!items.empty() || owner)) {
        itemHandler(items.empty() ? *owner : items.back());
      } else {
        fail("expected 'Item' or 'Submenu' but found " + describe(cur()));
      }
      return true;
    });
  }

  // submenu = "Submenu" item-head EOL menu-entries "End" "Submenu"
  void submenu(MenuItemDecl& it) {
    it.hasSubmenu = true;
    BlockEnd how = menuEntries(it.items, &it, "submenu");
    if (how != BlockEnd::Closed) diag_.error(cur().pos, "missing 'End Submenu' for '" + it.name + "'");
  }

  // menu-item = "Item" item-head EOL
  // item-head = name "=" string-literal ("Index" INTEGER)? ("Key" string-literal)? ("As" type)?
  MenuItemDecl menuItem() {
    next();
    MenuItemDecl it;
    it.pos = cur().pos;
    it.name = name("a menu item name");
    expectOp("=");
    it.text = stringLiteral("the item's text");
    if (acceptWord("index")) {
      if (!at(Tok::Integer) || cur().ival > INT32_MAX) fail("expected the item's array index (0 or more)");
      it.index = static_cast<int32_t>(cur().ival);
      next();
    }
    if (acceptWord("key")) it.key = stringLiteral("the command key");
    if (acceptWord("as")) it.type = typeRef();
    if (it.type.name.empty()) it.type = TypeRef{"MenuItem", it.pos};
    expectLineEnd();
    return it;
  }

  // item-handler = method   (an "Event" handler of its item)
  void itemHandler(MenuItemDecl& it) {
    if (!it.handlerClass) {
      auto h = std::make_unique<ClassDecl>();
      h->kind = ClassDecl::Class;
      h->anonymous = true;
      h->pos = it.pos;
      h->labelName = "menu_" + it.name + (it.index == INT32_MIN ? "" : "_" + std::to_string(it.index));
      h->role = "menu item '" + it.name + "'";
      h->inherits = it.type;
      it.handlerClass = h.get();
      prog_.decls.push_back(std::move(h));
    }
    it.handlerClass->methods.push_back(method(false));
  }

  bool isSetting() const { return at(Tok::Name) && peek().kind == Tok::Op && peek().text == "="; }

  // setting = name "=" expr EOL
  PropertySetting setting() {
    PropertySetting ps;
    ps.pos = cur().pos;
    ps.key = cur().text;
    next();
    next();
    ps.value = expr();
    expectLineEnd();
    return ps;
  }

  // control = "Control" name "As" type ("Index" "-"? INTEGER)? EOL (setting | method)* "End" "Control"
  // binding = "Bind" name ("." name)? "To" name ("." name)? "Using" type EOL
  void binding(ClassDecl& win) {
    BindingDecl b;
    b.pos = cur().pos;
    next();
    b.sourcePos = cur().pos;
    b.source = name("the bound control's name");
    if (acceptOp(".")) b.sourcePart = name("the name of the control's part");
    expectWord("to", "To");
    b.targetPos = cur().pos;
    b.target = name("the bound control's name");
    if (acceptOp(".")) b.targetPart = name("the name of the control's part");
    expectWord("using", "Using");
    b.binder = typeRef();
    expectLineEnd();
    win.bindings.push_back(std::move(b));
  }

  void control(ClassDecl& win) {
    next();
    ControlDecl c;
    c.pos = cur().pos;
    c.name = name("a control name");
    expectWord("as", "As");
    c.type = typeRef();
    if (acceptWord("index")) {
      bool neg = acceptOp("-");
      if (!at(Tok::Integer)) fail("expected the control's array index");
      c.index = static_cast<int32_t>(neg ? -cur().ival : cur().ival);
      next();
    }
    expectLineEnd();
    ClassDecl* handlers = nullptr;
    blockLines("control", [&] {
      if (atWord("end") || atWord("control")) {
        diag_.error(cur().pos, "missing 'End Control' for control '" + c.name + "'");
        return false;
      }
      if (isSetting()) {
        c.settings.push_back(setting());
      } else if (atWord("event")) {
        if (!handlers) {
          auto h = std::make_unique<ClassDecl>();
          h->kind = ClassDecl::Class;
          h->anonymous = true;
          h->pos = c.pos;
          h->labelName = win.name + "_" + c.name;
          h->role = "control '" + c.name + "'";
          h->inherits = c.type;
          handlers = h.get();
          prog_.decls.push_back(std::move(h));
        }
        handlers->methods.push_back(method(false));
      } else {
        fail("a control holds property settings and Event handlers, not " + describe(cur()));
      }
      return true;
    });
    c.handlerClass = handlers;
    win.controls.push_back(std::move(c));
  }

  // header = ("Inherits" type | "Implements" type ("," type)*)*
  void header(ClassDecl& d) {
    for (;;) {
      if (acceptWord("inherits")) {
        d.inherits = typeRef();
      } else if (acceptWord("implements")) {
        do d.implements.push_back(typeRef());
        while (acceptOp(","));
      } else {
        return;
      }
    }
  }

  // member = ("Private" | "Public" | "Protected")* (dim-stmt | const-stmt | event-declaration | method
  //          | property | name "As" type)
  void member(ClassDecl& d) {
    while (atWord("private") || atWord("public") || atWord("protected")) next();
    if (atWord("dim")) {
      d.members.push_back(dimStmt());
    } else if (atWord("const")) {
      d.members.push_back(constStmt());
    } else if (atWord("event") && d.kind != ClassDecl::Interface && eventWithoutBody()) {
      d.methods.push_back(eventDeclaration());
    } else if (atWord("sub") || atWord("function") || atWord("event") || atMenuHandler()) {
      d.methods.push_back(method(d.kind == ClassDecl::Interface));
    } else if (atWord("property") && d.kind != ClassDecl::Interface) {
      property(d);
    } else if (at(Tok::Name) && !kReserved.count(cur().lower) && peek().kind == Tok::Name && peek().lower == "as") {
      // "Name As Type" declares a field, as Dim does
      d.members.push_back(dimStmt());
    } else if (atWord("static")) {
      fail("'Static' declares a variable inside a method; use Dim for a field or module variable");
    } else {
      fail("expected a declaration (Dim, Const, Sub, Function or Event) but found " + describe(cur()));
    }
  }

  // "MenuHandler" starts a method unless it names a field ("MenuHandler As ...").
  bool atMenuHandler() const { return atWord("menuhandler") && peek().kind == Tok::Name && peek().lower != "as"; }

  // method = ("Sub" | "Function" | "Event" | "MenuHandler") signature EOL
  //          (block ("Exception" catch-head block)* "End" that-word)?   (no body in an interface)
  std::unique_ptr<FuncDecl> method(bool signatureOnly) {
    auto f = std::make_unique<FuncDecl>();
    const char* endWord = atWord("sub") ? "sub" : atWord("function") ? "function" : atWord("event") ? "event" : "menuhandler";
    f->kind = atWord("sub")        ? FuncKind::Sub
              : atWord("function") ? FuncKind::Function
              : atWord("event")    ? FuncKind::Event
                                   : FuncKind::MenuHandler;
    next();
    auto head = [&] {
      signature(*f, "a method name");
      if (f->kind == FuncKind::Function && f->result.name.empty()) fail("a Function needs 'As' and a result type");
      if (f->kind == FuncKind::Sub && !f->result.name.empty()) diag_.error(f->result.pos, "a Sub has no result type; use Function");
      expectLineEnd();
    };
    if (signatureOnly) {
      head();
      return f;
    }
    openingLine(head);
    f->body = block();
    if (atWord("exception")) f->body = handlerBlock(std::move(f->body));
    endOf(endWord, f->pos);
    return f;
  }

  // An "Event" line declares an event when no "End Event" follows before
  // the next member ("Sub", "Function", "Event", "Property", "Control",
  // "End Class"...): a handler's body holds statements only.
  bool eventWithoutBody() const {
    static const std::set<std::string> memberWords = {"sub", "function", "event", "property", "private",
                                                      "public", "protected", "control", "menuhandler"};
    static const std::set<std::string> containerEnds = {"class", "module", "interface", "window", "control", "menubar"};
    auto at = [&](size_t i) -> const Token& { return t_[std::min(i, t_.size() - 1)]; };
    size_t i = p_;
    for (;;) {
      while (at(i).kind != Tok::Newline && at(i).kind != Tok::End) i++;  // to the end of the line
      if (at(i).kind == Tok::End) return true;
      const Token& first = at(++i);
      const Token& second = at(i + 1);
      if (first.kind != Tok::Name) continue;
      bool endOf = first.lower == "end" && second.kind == Tok::Name;
      if (endOf && second.lower == "event") return false;
      if ((endOf && containerEnds.count(second.lower)) || memberWords.count(first.lower)) return true;
    }
  }

  // event-declaration = "Event" signature EOL
  std::unique_ptr<FuncDecl> eventDeclaration() {
    auto f = std::make_unique<FuncDecl>();
    f->kind = FuncKind::EventDeclaration;
    next();
    signature(*f, "an event name");
    expectLineEnd();
    return f;
  }

  // signature = name ("(" (param ("," param)*)? ")")? ("As" type)?
  void signature(FuncDecl& f, const char* what) {
    f.pos = cur().pos;
    f.name = name(what);
    if (acceptOp("(")) {
      if (!atOp(")")) {
        do f.params.push_back(param());
        while (acceptOp(","));
      }
      expectOp(")");
    }
    if (acceptWord("as")) f.result = typeRef();
  }

  // "Exception [e As Class]" at the end of a body: a Try around the body.
  // handler-block = ("Exception" catch-head block)+
  Block handlerBlock(Block body) {
    auto t = std::make_unique<Stmt>();
    t->kind = StmtKind::Try;
    t->pos = cur().pos;
    t->body = std::move(body);
    while (atWord("exception")) {
      next();
      t->catches.push_back(catchHead());
      t->catches.back().body = block();
    }
    Block b;
    b.push_back(std::move(t));
    return b;
  }

  // Property Name As Type / Get ... End Get / [Set(value As Type) ... End Set] / End Property
  // property = "Property" name "As" type EOL ("Get" EOL block "End" "Get"
  //            | "Set" "(" param ")" EOL block "End" "Set")* "End" "Property"
  void property(ClassDecl& d) {
    SourcePos opened = cur().pos;
    next();
    SourcePos pos = cur().pos;
    std::string pname = name("a property name");
    expectWord("as", "As");
    TypeRef type = typeRef();
    expectLineEnd();
    bool any = false;
    while (!at(Tok::End) && !diag_.full()) {
      if (at(Tok::Newline)) {
        next();
        continue;
      }
      if (atWord("end") && peekWord(1, "property")) {
        next();
        next();
        expectLineEnd();
        if (!any) diag_.error(pos, "property '" + pname + "' needs a Get");
        return;
      }
      auto f = std::make_unique<FuncDecl>();
      f->name = pname;
      f->pos = cur().pos;
      if (acceptWord("get")) {
        f->kind = FuncKind::PropertyGet;
        f->result = type;
        expectLineEnd();
        f->body = block();
        endOf("get", f->pos);
        any = true;
      } else if (atWord("set")) {
        next();
        f->kind = FuncKind::PropertySet;
        expectOp("(");
        f->params.push_back(param());
        expectOp(")");
        expectLineEnd();
        f->body = block();
        endOf("set", f->pos);
      } else {
        diag_.error(cur().pos, "expected 'Get', 'Set' or 'End Property' (for the property at line " +
                                   std::to_string(opened.line) + ") but found " + describe(cur()));
        return;
      }
      d.methods.push_back(std::move(f));
    }
  }

  // param = ("ByVal" | "ByRef")? name ("(" ","* ")")? "As" type
  Param param() {
    bool byRef = false;
    if (!acceptWord("byval")) byRef = acceptWord("byref");
    Param p;
    p.byRef = byRef;
    p.pos = cur().pos;
    p.name = name("a parameter name");
    int dims = 0;
    if (acceptOp("(")) {  // an array parameter: "a()" or "a(,)"
      dims = 1;
      while (acceptOp(",")) dims++;
      expectOp(")");
    }
    expectWord("as", "As");
    p.type = typeRef();
    p.type.arrayDims = dims;
    return p;
  }

  // end-of(word) = "End" word EOL
  void endOf(const char* word, SourcePos opened) {
    if (atWord("end") && peekWord(1, word)) {
      next();
      next();
      expectLineEnd();
      return;
    }
    std::string w = word;
    w[0] = static_cast<char>(std::toupper(w[0]));
    diag_.error(cur().pos, "expected 'End " + w + "' (for the block opened at line " + std::to_string(opened.line) +
                               ") but found " + describe(cur()));
    if (!atWord("end")) throw SyntaxError{};
  }

  // --- statements ---
  // Parses statements up to a line that starts with a block keyword.
  // block = statement*   (up to a line that starts with a block keyword)
  Block block() {
    Block b;
    if (blockDepth_ >= 100) fail("blocks are nested too deeply");
    struct Nest {
      int& d;
      explicit Nest(int& x) : d(x) { d++; }
      ~Nest() { d--; }
    } nest(blockDepth_);
    while (!at(Tok::End) && !diag_.full()) {
      if (at(Tok::Newline)) {
        next();
        continue;
      }
      if (atWord("end") || atWord("else") || atWord("elseif") || atWord("case") || atWord("next") ||
          atWord("wend") || atWord("loop") || atWord("catch") || atWord("finally") || atWord("exception") || atWord("sub") ||
          atWord("function") || atWord("class") || atWord("module") || atWord("interface"))
        break;
      try {
        b.push_back(statement());
      } catch (SyntaxError&) {
        skipLine();
      }
    }
    return b;
  }

  StmtP make(StmtKind k) {
    auto s = std::make_unique<Stmt>();
    s->kind = k;
    s->pos = cur().pos;
    return s;
  }

  // statement = dim-stmt | const-stmt | if-stmt | select-stmt | for-stmt | while-stmt | do-stmt | try-stmt
  //           | line-stmt EOL
  StmtP statement() {
    StmtP s = simpleOrBlockStatement();
    return s;
  }

  StmtP simpleOrBlockStatement() {
    if (atWord("dim")) return dimStmt();
    if (atWord("static")) return staticStmt();
    if (atWord("const")) return constStmt();
    if (atWord("if")) return ifStmt();
    if (atWord("select")) return selectStmt();
    if (atWord("for")) return forStmt();
    if (atWord("while")) return whileStmt();
    if (atWord("do")) return doStmt();
    if (atWord("try")) return tryStmt();
    StmtP s = lineStatement();
    expectLineEnd();
    return s;
  }

  // A statement that fits on one line (no line end consumed).
  // line-stmt = "Exit" ("For" | "While" | "Do" | "Sub" | "Function")? | "Return" expr? | "Raise" expr
  //           | raise-event
  //           | "Trace" expr | "Quit" | "Redim" postfix | assign-or-call
  StmtP lineStatement() {
    if (atWord("exit")) {
      auto s = make(StmtKind::Exit);
      next();
      if (acceptWord("for")) s->exitKind = ExitKind::For;
      else if (acceptWord("while")) s->exitKind = ExitKind::While;
      else if (acceptWord("do")) s->exitKind = ExitKind::Do;
      else if (acceptWord("sub")) s->exitKind = ExitKind::Sub;
      else if (acceptWord("function")) s->exitKind = ExitKind::Function;
      return s;
    }
    if (atWord("return")) {
      auto s = make(StmtKind::Return);
      next();
      if (!at(Tok::Newline) && !at(Tok::End) && !atWord("else")) s->value = expr();
      return s;
    }
    if (atWord("raise")) {
      auto s = make(StmtKind::Raise);
      next();
      s->value = expr();
      return s;
    }
    if (atWord("trace")) {
      auto s = make(StmtKind::Trace);
      next();
      s->value = expr();
      return s;
    }
    if (atWord("quit")) {
      auto s = make(StmtKind::Quit);
      next();
      return s;
    }
    if (atWord("raiseevent")) {  // RaiseEvent Name(args), its result dropped
      auto s = make(StmtKind::Call);
      s->value = raiseEvent();
      return s;
    }
    if (atWord("redim")) {  // Redim a(bound, ...)
      auto s = make(StmtKind::Redim);
      next();
      s->target = postfix();
      if (s->target->kind != ExprKind::Call) fail("Redim needs an array with its new bounds");
      return s;
    }
    return assignOrCall();
  }

  // assign-or-call = postfix "=" expr | postfix (expr ("," expr)*)?
  StmtP assignOrCall() {
    SourcePos pos = cur().pos;
    if (at(Tok::Name) && kReserved.count(cur().lower) && !atWord("self") && !atWord("me"))
      fail("unexpected keyword '" + cur().text + "'");
    ExprP target = postfix();
    if (acceptOp("=")) {
      auto s = make(StmtKind::Assign);
      s->pos = pos;
      s->target = std::move(target);
      s->value = expr();
      return s;
    }
    auto s = make(StmtKind::Call);
    s->pos = pos;
    if (target->kind == ExprKind::Name || target->kind == ExprKind::Member) {
      // call without parentheses: "Foo 1, 2"
      auto call = std::make_unique<Expr>();
      call->kind = ExprKind::Call;
      call->pos = target->pos;
      call->base = std::move(target);
      if (!at(Tok::Newline) && !at(Tok::End) && !atWord("else")) {
        do call->args.push_back(expr());
        while (acceptOp(","));
      }
      target = std::move(call);
    } else if (target->kind != ExprKind::Call) {
      diag_.error(pos, "this expression is not a statement");
    }
    s->value = std::move(target);
    return s;
  }

  // dim-stmt = "Dim"? name ("(" (expr ("," expr)*)? ")")? ("," ...)* "As" "New"? type
  //            ("(" args ")")? ("=" expr)?
  StmtP dimStmt() {
    auto s = make(StmtKind::Dim);
    acceptWord("dim");
    do {
      DimName n;
      n.pos = cur().pos;
      n.name = name("a variable name");
      if (acceptOp("(")) {  // an array: upper bounds, or none for an empty array
        n.isArray = true;
        if (!atOp(")")) {
          do n.bounds.push_back(expr());
          while (acceptOp(","));
        }
        expectOp(")");
      }
      s->names.push_back(std::move(n));
    } while (acceptOp(","));
    expectWord("as", "As");
    s->dimNew = acceptWord("new");
    s->type = typeRef();
    if (s->dimNew && atOp("(")) {  // "As New Class(arguments)"
      auto n = node(ExprKind::New, s->type.pos);
      n->name = s->type.name;
      next();
      if (!atOp(")")) {
        do n->args.push_back(expr());
        while (acceptOp(","));
      }
      expectOp(")");
      s->value = std::move(n);
    }
    if (acceptOp("=")) {
      if (s->dimNew) fail("'As New' already gives the initial value");
      s->value = expr();
    }
    if (!at(Tok::Newline) && !at(Tok::End)) fail("expected end of line but found " + describe(cur()));
    return s;
  }

  // static-stmt = "Static" name ("," name)* "As" type ("=" expr)?
  StmtP staticStmt() {
    SourcePos pos = cur().pos;
    next();
    StmtP s = dimStmt();
    s->pos = pos;
    s->isStatic = true;
    return s;
  }

  // const-stmt = "Const" name ("As" type)? "=" expr
  StmtP constStmt() {
    auto s = make(StmtKind::Const);
    next();
    DimName n;
    n.pos = cur().pos;
    n.name = name("a constant name");
    s->names.push_back(std::move(n));
    if (acceptWord("as")) s->type = typeRef();
    expectOp("=");
    s->value = expr();
    if (!at(Tok::Newline) && !at(Tok::End)) fail("expected end of line but found " + describe(cur()));
    return s;
  }

  // if-stmt = "If" expr "Then" (line-stmt ("Else" line-stmt)? EOL
  //         | EOL block (("ElseIf" | "Else" "If") expr "Then" EOL block)* ("Else" EOL block)? "End" "If")
  StmtP ifStmt() {
    auto s = make(StmtKind::If);
    SourcePos opened = cur().pos;
    next();
    IfArm arm;
    try {
      arm.cond = expr();
      expectWord("then", "Then");
    } catch (SyntaxError&) {
      if (!lineEndsWith("then")) throw;  // a single-line If: the line is skipped
      skipLine();
      return restOfBlockIf(std::move(s), std::move(arm), opened);
    }
    if (!at(Tok::Newline)) {  // single-line If
      arm.body.push_back(lineStatement());
      s->arms.push_back(std::move(arm));
      if (acceptWord("else")) {
        s->hasElse = true;
        s->elseBody.push_back(lineStatement());
      }
      expectLineEnd();
      return s;
    }
    expectLineEnd();
    return restOfBlockIf(std::move(s), std::move(arm), opened);
  }

  // The first arm's block onwards, its opening line read.
  StmtP restOfBlockIf(StmtP s, IfArm arm, SourcePos opened) {
    arm.body = block();
    s->arms.push_back(std::move(arm));
    for (;;) {
      if (atWord("elseif") || (atWord("else") && peekWord(1, "if"))) {
        if (atWord("else")) next();
        next();
        IfArm a;
        openingLine([&] {
          a.cond = expr();
          expectWord("then", "Then");
          expectLineEnd();
        });
        a.body = block();
        s->arms.push_back(std::move(a));
      } else if (atWord("else")) {
        next();
        openingLine([&] { expectLineEnd(); });
        s->hasElse = true;
        s->elseBody = block();
      } else {
        break;
      }
    }
    endOf("if", opened);
    return s;
  }

  // select-stmt = "Select" "Case" expr EOL ("Case" ("Else" | case-item ("," case-item)*) EOL block)* "End" "Select"
  StmtP selectStmt() {
    auto s = make(StmtKind::Select);
    SourcePos opened = cur().pos;
    next();
    openingLine([&] {
      expectWord("case", "Case");
      s->value = expr();
      expectLineEnd();
    });
    while (at(Tok::Newline)) next();
    while (atWord("case") && !diag_.full()) {
      CaseClause c;
      c.pos = cur().pos;
      next();
      openingLine([&] {
        if (!acceptWord("else")) {
          do c.items.push_back(caseItem());
          while (acceptOp(","));
        }
        expectLineEnd();
      });
      c.body = block();
      s->cases.push_back(std::move(c));
    }
    endOf("select", opened);
    return s;
  }

  // case-item = "Is" ("=" | "<>" | "<" | "<=" | ">" | ">=") additive | additive ("To" additive)?
  CaseItem caseItem() {
    CaseItem it;
    if (acceptWord("is")) {
      it.kind = CaseItem::Is;
      if (cur().kind != Tok::Op || !(atOp("=") || atOp("<>") || atOp("<") || atOp("<=") || atOp(">") || atOp(">=")))
        fail("expected a comparison after 'Is'");
      it.op = cur().text;
      next();
      it.a = additive();
      return it;
    }
    it.a = additive();
    if (acceptWord("to")) {
      it.kind = CaseItem::Range;
      it.b = additive();
    }
    return it;
  }

  // for-stmt = "For" name ("As" type)? "=" expr "To" expr ("Step" expr)? EOL block "Next" name? EOL
  // ("As type" declares the counter, for the loop only)
  StmtP forStmt() {
    auto s = make(StmtKind::For);
    SourcePos opened = cur().pos;
    next();
    auto v = std::make_unique<Expr>();
    v->kind = ExprKind::Name;
    v->pos = cur().pos;
    openingLine([&] {
      v->name = name("a loop variable");
      v->lower = lowerCase(v->name);
      if (acceptWord("as")) s->type = typeRef();
      expectOp("=");
      s->from = expr();
      expectWord("to", "To");
      s->to = expr();
      if (acceptWord("step")) s->step = expr();
      expectLineEnd();
    });
    s->target = std::move(v);
    s->body = block();
    if (!atWord("next")) {
      diag_.error(cur().pos, "expected 'Next' (for the For at line " + std::to_string(opened.line) + ") but found " +
                                 describe(cur()));
      if (!atWord("end")) throw SyntaxError{};
      return s;
    }
    next();
    if (at(Tok::Name)) {
      if (cur().lower != s->target->lower && !s->target->lower.empty()) diag_.error(cur().pos, "'Next " + cur().text + "' does not match 'For " + s->target->name + "'");
      next();
    }
    expectLineEnd();
    return s;
  }

  // while-stmt = "While" expr EOL block ("Wend" | "End" "While") EOL
  StmtP whileStmt() {
    auto s = make(StmtKind::While);
    SourcePos opened = cur().pos;
    next();
    openingLine([&] {
      s->value = expr();
      expectLineEnd();
    });
    s->body = block();
    if (acceptWord("wend")) {
      expectLineEnd();
    } else if (atWord("end") && peekWord(1, "while")) {
      endOf("while", opened);
    } else {
      diag_.error(cur().pos, "expected 'Wend' (for the While at line " + std::to_string(opened.line) + ") but found " +
                                 describe(cur()));
      if (!atWord("end")) throw SyntaxError{};
    }
    return s;
  }

  // do-stmt = "Do" (("While" | "Until") expr)? EOL block "Loop" (("While" | "Until") expr)? EOL
  StmtP doStmt() {
    auto s = make(StmtKind::Do);
    SourcePos opened = cur().pos;
    next();
    openingLine([&] {
      if (atWord("while") || atWord("until")) {
        s->isUntil = atWord("until");
        next();
        s->value = expr();
      }
      expectLineEnd();
    });
    s->body = block();
    if (!acceptWord("loop")) {
      diag_.error(cur().pos, "expected 'Loop' (for the Do at line " + std::to_string(opened.line) + ") but found " +
                                 describe(cur()));
      if (!atWord("end")) throw SyntaxError{};
      return s;
    }
    if (atWord("while") || atWord("until")) {
      if (s->value) fail("a Do loop takes its condition either at Do or at Loop, not both");
      s->isUntil = atWord("until");
      s->condAtEnd = true;
      next();
      s->value = expr();
    }
    expectLineEnd();
    return s;
  }

  // catch-head = (name ("As" type)?)? EOL
  CatchClause catchHead() {
    CatchClause c;
    openingLine([&] {
      if (at(Tok::Name) && !kReserved.count(cur().lower)) {
        c.varPos = cur().pos;
        c.varName = name("an exception variable");
        if (acceptWord("as")) c.type = typeRef();
      }
      expectLineEnd();
    });
    return c;
  }

  // try-stmt = "Try" EOL block ("Catch" catch-head block)* ("Finally" EOL block)? "End" "Try"
  StmtP tryStmt() {
    auto s = make(StmtKind::Try);
    SourcePos opened = cur().pos;
    next();
    openingLine([&] { expectLineEnd(); });
    s->body = block();
    while (atWord("catch") && !diag_.full()) {
      next();
      s->catches.push_back(catchHead());
      s->catches.back().body = block();
    }
    if (atWord("finally")) {
      next();
      openingLine([&] { expectLineEnd(); });
      s->hasFinally = true;
      s->finallyBody = block();
    }
    if (s->catches.empty() && !s->hasFinally) diag_.error(cur().pos, "a Try needs a Catch or a Finally");
    endOf("try", opened);
    return s;
  }

  // --- expressions ---
  ExprP node(ExprKind k, SourcePos pos) {
    auto e = std::make_unique<Expr>();
    e->kind = k;
    e->pos = pos;
    return e;
  }
  ExprP binary(std::string op, ExprP l, ExprP r, SourcePos pos) {
    auto e = node(ExprKind::Binary, pos);
    e->height = std::max(l->height, r->height) + 1;
    if (e->height > 400) fail("expression is nested too deeply");
    e->name = std::move(op);
    e->base = std::move(l);
    e->rhs = std::move(r);
    return e;
  }

 public:
  ExprP expr() { return orExpr(); }

 private:
  int depth_ = 0;
  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& pp) : p(pp) {
      if (++p.depth_ > 200) {
        p.depth_ = 0;
        p.fail("expression is nested too deeply");
      }
    }
    ~DepthGuard() { if (p.depth_ > 0) p.depth_--; }
  };

  // or-expr = and-expr ("Or" and-expr)*
  ExprP orExpr() {
    ExprP l = andExpr();
    while (atWord("or")) {
      SourcePos pos = cur().pos;
      next();
      l = binary("or", std::move(l), andExpr(), pos);
    }
    return l;
  }
  // and-expr = not-expr ("And" not-expr)*
  ExprP andExpr() {
    ExprP l = notExpr();
    while (atWord("and")) {
      SourcePos pos = cur().pos;
      next();
      l = binary("and", std::move(l), notExpr(), pos);
    }
    return l;
  }
  // not-expr = "Not" not-expr | comparison
  ExprP notExpr() {
    if (atWord("not")) {
      DepthGuard g(*this);
      auto e = node(ExprKind::Unary, cur().pos);
      next();
      e->name = "not";
      e->base = notExpr();
      return e;
    }
    return comparison();
  }
  // comparison = additive ("IsA" type | "Is" additive | ("=" | "<>" | "<" | "<=" | ">" | ">=") additive)*
  ExprP comparison() {
    ExprP l = additive();
    for (;;) {
      SourcePos pos = cur().pos;
      if (atWord("isa")) {
        next();
        auto e = node(ExprKind::IsA, pos);
        e->base = std::move(l);
        TypeRef t = typeRef();
        e->name = t.name;
        l = std::move(e);
      } else if (atWord("is")) {  // object identity
        next();
        l = binary("is", std::move(l), additive(), pos);
      } else if (at(Tok::Op) && (atOp("=") || atOp("<>") || atOp("<") || atOp("<=") || atOp(">") || atOp(">="))) {
        std::string op = cur().text;
        next();
        l = binary(op, std::move(l), additive(), pos);
      } else {
        return l;
      }
    }
  }
  // additive = multiplicative (("+" | "-" | "&") multiplicative)*
  ExprP additive() {
    ExprP l = multiplicative();
    while (atOp("+") || atOp("-") || atOp("&")) {
      SourcePos pos = cur().pos;
      std::string op = cur().text;
      next();
      l = binary(op, std::move(l), multiplicative(), pos);
    }
    return l;
  }
  // multiplicative = unary (("*" | "/" | "\\" | "Mod") unary)*
  ExprP multiplicative() {
    ExprP l = unary();
    while (atOp("*") || atOp("/") || atOp("\\") || atWord("mod")) {
      SourcePos pos = cur().pos;
      std::string op = at(Tok::Name) ? "mod" : cur().text;
      next();
      l = binary(op, std::move(l), unary(), pos);
    }
    return l;
  }
  // unary = ("-" | "+") unary | power
  ExprP unary() {
    if (atOp("-") && peek().kind == Tok::Float && peek().text == "2147483648" &&
        !(peek(2).kind == Tok::Op && (peek(2).text == "^" || peek(2).text == "."))) {  // the least Integer
      auto e = node(ExprKind::Int, cur().pos);
      next();
      next();
      e->ival = -2147483648LL;
      return e;
    }
    if (atOp("-") || atOp("+")) {
      DepthGuard g(*this);
      auto e = node(ExprKind::Unary, cur().pos);
      e->name = cur().text;
      next();
      e->base = unary();
      return e;
    }
    return power();
  }
  // power = postfix ("^" unary)?
  ExprP power() {
    ExprP l = postfix();
    if (atOp("^")) {
      DepthGuard g(*this);
      SourcePos pos = cur().pos;
      next();
      l = binary("^", std::move(l), unary(), pos);
    }
    return l;
  }
  // raise-event = "RaiseEvent" name ("(" (expr ("," expr)*)? ")")?
  ExprP raiseEvent() {
    auto e = node(ExprKind::RaiseEvent, cur().pos);
    next();
    if (!at(Tok::Name) || kReserved.count(cur().lower))
      fail("RaiseEvent needs the name of an event that the class declares, not " + describe(cur()));
    e->name = cur().text;
    e->lower = cur().lower;
    next();
    if (acceptOp("(")) {
      if (!atOp(")")) {
        do e->args.push_back(expr());
        while (acceptOp(","));
      }
      expectOp(")");
    }
    return e;
  }

  // postfix = primary ("." name | "(" (expr ("," expr)*)? ")")*
  ExprP postfix() {
    ExprP e = primary();
    for (;;) {
      if (atOp(".")) {
        next();
        auto m = node(ExprKind::Member, cur().pos);
        if (!at(Tok::Name)) fail("expected a member name after '.' but found " + describe(cur()));
        m->name = cur().text;
        m->lower = cur().lower;
        next();
        m->height = e->height + 1;
        if (m->height > 400) fail("expression is nested too deeply");
        m->base = std::move(e);
        e = std::move(m);
      } else if (atOp("(")) {
        DepthGuard g(*this);
        auto c = node(ExprKind::Call, e->pos);
        next();
        if (!atOp(")")) {
          do c->args.push_back(expr());
          while (acceptOp(","));
        }
        expectOp(")");
        c->height = e->height + 1;
        for (auto& a : c->args) c->height = std::max(c->height, a->height + 1);
        if (c->height > 400) fail("expression is nested too deeply");
        c->base = std::move(e);
        e = std::move(c);
      } else {
        return e;
      }
    }
  }
  // primary = INTEGER | FLOAT | STRING | "(" expr ")" | name-primary
  ExprP primary() {
    DepthGuard g(*this);
    const Token& t = cur();
    SourcePos pos = t.pos;
    switch (t.kind) {
      case Tok::Integer: {
        auto e = node(ExprKind::Int, pos);
        e->ival = t.ival;
        next();
        return e;
      }
      case Tok::Float: {
        auto e = node(ExprKind::Float, pos);
        e->fval = t.fval;
        next();
        return e;
      }
      case Tok::String: {
        auto e = node(ExprKind::Str, pos);
        e->sval = t.text;
        next();
        return e;
      }
      case Tok::Op:
        if (t.text == "(") {
          next();
          ExprP e = expr();
          expectOp(")");
          e->parenthesised = true;
          return e;
        }
        break;
      case Tok::Name:
        return namePrimary();
      default:
        break;
    }
    fail("expected an expression but found " + describe(t));
  }
  // name-primary = "True" | "False" | "Nil" | "Self" | "Me" | "New" type ("(" args ")")? | raise-event | name
  ExprP namePrimary() {
    SourcePos pos = cur().pos;
    if (acceptWord("true") || atWord("false")) {
      auto e = node(ExprKind::Bool, pos);
      e->ival = atWord("false") ? 0 : 1;
      if (atWord("false")) next();
      return e;
    }
    if (acceptWord("nil")) return node(ExprKind::Nil, pos);
    if (acceptWord("self")) return node(ExprKind::Self, pos);
    if (acceptWord("me")) return node(ExprKind::Me, pos);
    if (acceptWord("new")) {
      auto e = node(ExprKind::New, pos);
      TypeRef tr = typeRef();
      e->name = tr.name;
      if (acceptOp("(")) {
        if (!atOp(")")) {
          do e->args.push_back(expr());
          while (acceptOp(","));
        }
        expectOp(")");
      }
      return e;
    }
    if (atWord("raiseevent")) return raiseEvent();
    if (kReserved.count(cur().lower)) fail("expected an expression but found keyword '" + cur().text + "'");
    auto e = node(ExprKind::Name, pos);
    e->name = cur().text;
    e->lower = cur().lower;
    next();
    return e;
  }
};

}  // namespace

void parseFile(const std::string& text, int file, Program& prog, Diagnostics& diag) {
  Parser(tokenize(text, file, diag), prog, diag).run();
}

}  // namespace qx::lang
