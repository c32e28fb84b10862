#pragma once

namespace tavrenk {

// A service started by tavrenk::auto_initializer. Registrations are globals: the constructor
// links them into the pending list (ascending priority; among equals the newest first), and
// they must outlive every auto_initializer. A null name starts the service without log lines.
class auto_init {
public:
    auto_init(char const* name, int priority);
    virtual ~auto_init() = default;
    auto_init(auto_init const&) = delete;
    auto_init& operator=(auto_init const&) = delete;

    virtual void init() {}
    virtual void deinit() {}

private:
    friend class auto_initializer;

    auto_init* next = nullptr;
    int priority;
    char const* name;
};

// Starts every pending service in priority order; the destructor stops them in reverse order.
// A service whose init throws stays pending, and the ones started before it are not stopped.
class auto_initializer {
public:
    auto_initializer();
    ~auto_initializer();
    auto_initializer(auto_initializer const&) = delete;
    auto_initializer& operator=(auto_initializer const&) = delete;

private:
    static void run_each(auto_init*& from, auto_init*& to, char const* message, void (auto_init::*step)());
};

// A service that is one object of type T, made by init and deleted by deinit.
template <class T> class auto_init_ptr : public auto_init {
public:
    using auto_init::auto_init;

    T* get() const { return object; }
    void init() override { object = new T(); }
    void deinit() override {
        delete object;
        object = nullptr;
    }

private:
    T* object = nullptr;
};

} // namespace tavrenk
