/*
 * Lets a single Visit function both save and load a record: ToJson runs it with a JsonWriter,
 * FromJson with a JsonReader. Each Field call is sorted by the type of its value. Plain values and
 * lists of them go straight to the JSON tree, while nested records and lists of records open a
 * level, run their own Visit and close the level again.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

// JSON for plain records. A record lists its fields once, for both directions:
//
//   struct PathList {
//       std::vector<std::string> ScreenshotPaths;
//       template <class A> void Visit(A& a) { a.Field("ScreenshotPaths", ScreenshotPaths); }
//   };
//   std::string json = JsonUtility::ToJson(list);
//   bool ok = JsonUtility::FromJson(json, list);   // false (record untouched) on malformed text
//
// Fields missing from the text keep their current values; fields of the wrong type are skipped.
class JsonWriter {
public:
    JsonWriter();
    // Defined in the .cpp file, where Impl is complete, as the unique_ptr needs for deleting it.
    ~JsonWriter();
    void Field(const char* name, const int& v);
    void Field(const char* name, const float& v);
    void Field(const char* name, const bool& v);
    void Field(const char* name, const std::string& v);
    void Field(const char* name, const std::vector<int>& v);
    void Field(const char* name, const std::vector<float>& v);
    void Field(const char* name, const std::vector<std::string>& v);
    // On an equal match C++ prefers the plain overloads above, so this takes the remaining types.
    // Those need a Visit: a double field, for instance, does not compile.
    template <class R>
    void Field(const char* name, const R& record) {
        Begin(name);
        // Visit is not const because it also loads; the writer's Field functions take values by
        // const reference.
        const_cast<R&>(record).Visit(*this);
        End();
    }
    template <class R>
    void Field(const char* name, const std::vector<R>& records) {
        BeginArray(name);
        for (auto& r : records) {
            // The open array is on top of the stack here, so no name is needed.
            Begin(nullptr);
            const_cast<R&>(r).Visit(*this);
            End();
        }
        End();
    }
    std::string Text(bool pretty) const;

private:
    void Begin(const char* name);
    void BeginArray(const char* name);
    void End();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text);
    ~JsonReader();
    bool Valid() const;
    void Field(const char* name, int& v);
    void Field(const char* name, float& v);
    void Field(const char* name, bool& v);
    void Field(const char* name, std::string& v);
    void Field(const char* name, std::vector<int>& v);
    void Field(const char* name, std::vector<float>& v);
    void Field(const char* name, std::vector<std::string>& v);
    template <class R>
    void Field(const char* name, R& record) {
        // If the name is missing or not an object, the nested record keeps its values and no level
        // has to be closed.
        if (!Enter(name)) return;
        record.Visit(*this);
        Leave();
    }
    template <class R>
    void Field(const char* name, std::vector<R>& records) {
        int n = EnterArray(name);
        if (n < 0) return;
        // Reached only when the text has an array; otherwise the old list stays.
        records.clear();
        for (int i = 0; i < n; ++i) {
            R r{};
            if (EnterIndex(i)) {
                r.Visit(*this);
                Leave();
            }
            // Added even when the element is not an object, so record i matches element i of the
            // text. Lists of plain values drop such elements instead.
            records.push_back(std::move(r));
        }
        Leave();
    }

private:
    bool Enter(const char* name);
    int EnterArray(const char* name);
    bool EnterIndex(int i);
    void Leave();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class JsonUtility {
public:
    template <class R>
    static std::string ToJson(const R& record, bool pretty = false) {
        JsonWriter w;
        const_cast<R&>(record).Visit(w);
        return w.Text(pretty);
    }
    template <class R>
    static bool FromJson(const std::string& text, R& record) {
        JsonReader r(text);
        // Checked before Visit, so that a failed parse cannot touch the record.
        if (!r.Valid()) return false;
        record.Visit(r);
        return true;
    }
};
