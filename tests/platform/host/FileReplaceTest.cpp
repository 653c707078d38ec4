// Saving keeps the file the same file to its user, and goes no further than the kernel lets a
// plain open go. Each case saves from a child process, as root or as an unprivileged user (root
// passes every permission check, so a refusal shows only as another user), then looks at what is
// there: content, owner, mode, access list, attributes, other names, links, and no file beside.
#include "platform/host/FileServices.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::OtherGroup;
using testsupport::OtherUser;
using testsupport::TestGroup;
using testsupport::TestUser;

namespace {

const std::string OldBytes = "255\r\n";
const std::string NewBytes = "16711680\r\n";
constexpr const char* Name = "vantrel.ini";

// The work directory of one case and what it holds.
class Scene {
public:
    explicit Scene(const std::string& root) : FDir(root + "/work") {}
    const std::string& Dir() const { return FDir; }
    std::string Path(const std::string& name = Name) const { return FDir + "/" + name; }

    void MakeDir(const std::string& name, uid_t owner, gid_t group, mode_t mode) const {
        fs::create_directories(Path(name));
        Own(name, owner, group, mode);
    }
    void Put(const std::string& name, const std::string& bytes, uid_t owner = 0, gid_t group = 0,
             mode_t mode = 0644) const {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
        Own(name, owner, group, mode);
    }
    void Own(const std::string& name, uid_t owner, gid_t group, mode_t mode) const {
        ASSERT_EQ(chown(Path(name).c_str(), owner, group), 0) << name;
        ASSERT_EQ(chmod(Path(name).c_str(), mode), 0) << name;
    }
    // A symbolic link made by `owner`.
    void Link(const std::string& target, const std::string& name, uid_t owner = 0) const {
        fs::create_symlink(target, Path(name));
        ASSERT_EQ(lchown(Path(name).c_str(), owner, owner), 0);
    }
    // Runs setfacl or setfattr. A tool that is missing fails the case (the test packages bring
    // both); a file system that takes no access lists or attributes skips it.
    void Run(const std::string& command) const {
        int status = std::system((command + " 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        ASSERT_NE(WEXITSTATUS(status), 127) << "not installed: " << command;
        if (WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "the file system under /tmp refused: " << command;
    }

    std::string Content(const std::string& name = Name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    struct stat Stat(const std::string& name = Name) const {
        struct stat st {};
        EXPECT_EQ(lstat(Path(name).c_str(), &st), 0) << name;
        return st;
    }
    // An extended attribute's raw value; empty when there is none.
    std::string Attribute(const std::string& attribute, const std::string& name = Name) const {
        char value[4096];
        ssize_t size = lgetxattr(Path(name).c_str(), attribute.c_str(), value, sizeof value);
        return size > 0 ? std::string(value, std::size_t(size)) : std::string();
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDir))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string FDir;
};

constexpr const char* AccessList = "system.posix_acl_access";

// What a case keeps of the file before the save, to compare with afterwards.
struct Before {
    struct stat St;
    std::string Acl;
};

struct ReplaceCase {
    const char* Name;
    uid_t Saver; // 0 for root
    mode_t Umask;
    std::function<void(const Scene&)> Make;
    bool Saved;
    std::function<void(const Scene&, const Before&)> Check;
    bool NeedsProtectedSymlinks = false;
    const char* Makes = nullptr; // a file the save makes besides the settings file
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.Name;
}

// The file as its user sees it stayed the same: owner, group, mode and access list.
void KeptIdentity(const Scene& s, const Before& before) {
    struct stat st = s.Stat();
    EXPECT_EQ(st.st_uid, before.St.st_uid) << "owner";
    EXPECT_EQ(st.st_gid, before.St.st_gid) << "group";
    EXPECT_EQ(st.st_mode & 07777, before.St.st_mode & 07777) << "mode";
    EXPECT_EQ(s.Attribute(AccessList), before.Acl) << "access list";
}

// Written where it is: the same file, not a copy renamed over it.
void SameInode(const Scene& s, const Before& before) {
    EXPECT_EQ(s.Stat().st_ino, before.St.st_ino) << "the file was replaced by another";
}

void UserDirectory(const Scene& s) {
    s.MakeDir("", TestUser, TestGroup, 0755);
}

const ReplaceCase Cases[] = {
    {"NewFileUmask022", 0, 022, [](const Scene& s) { s.MakeDir("", 0, 0, 0755); }, true,
     [](const Scene& s, const Before&) { EXPECT_EQ(s.Stat().st_mode & 07777, 0644u); }},
    {"NewFileUmask077", TestUser, 077, UserDirectory, true,
     [](const Scene& s, const Before&) {
         EXPECT_EQ(s.Stat().st_mode & 07777, 0600u);
         EXPECT_EQ(s.Stat().st_uid, TestUser);
     }},
    {"NewFileUmask002", TestUser, 002, UserDirectory, true,
     [](const Scene& s, const Before&) { EXPECT_EQ(s.Stat().st_mode & 07777, 0664u); }},
    {"NewFileTakesTheDirectorysDefaultAccessList", TestUser, 077,
     [](const Scene& s) {
         UserDirectory(s);
         s.Run("setfacl -d -m u:" + std::to_string(OtherUser) + ":rw " + s.Dir());
     },
     true,
     [](const Scene& s, const Before&) {
         EXPECT_FALSE(s.Attribute(AccessList).empty()) << "the default access list was lost";
     }},
    {"RootKeepsTheUsersOwnerAndMode", 0, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0600);
     },
     true,
     [](const Scene& s, const Before& before) {
         KeptIdentity(s, before);
         // The user's next choice is still saved.
         std::string path = s.Path();
         int code = testsupport::RunInChild([&] {
             return testsupport::BecomeUser(TestUser, TestGroup) &&
                            host::CreatePosixFileServices()->Replace(path, OldBytes)
                        ? 0
                        : 1;
         });
         EXPECT_EQ(code, 0);
         EXPECT_EQ(s.Content(), OldBytes);
     }},
    {"ModeAndGroupKept", TestUser, 077,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0640);
     },
     true, KeptIdentity},
    {"AccessListKeptWhenRootSaves", 0, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0640);
         s.Run("setfacl -m u:" + std::to_string(OtherUser) + ":r " + s.Path());
     },
     true,
     [](const Scene& s, const Before& before) {
         ASSERT_FALSE(before.Acl.empty());
         KeptIdentity(s, before);
     }},
    {"AccessListGivesTheUserTheRight", TestUser, 022,
     [](const Scene& s) {
         s.MakeDir("", TestUser, TestGroup, 0755);
         s.Put(Name, OldBytes, OtherUser, OtherGroup, 0640);
         s.Run("setfacl -m u:" + std::to_string(TestUser) + ":rw " + s.Path());
     },
     true,
     [](const Scene& s, const Before& before) {
         KeptIdentity(s, before);
         SameInode(s, before);
     }},
    {"ExtendedAttributesKept", 0, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0644);
         s.Run("setfattr -n user.origin -v kept " + s.Path());
     },
     true,
     [](const Scene& s, const Before& before) {
         EXPECT_EQ(s.Attribute("user.origin"), "kept");
         KeptIdentity(s, before);
     }},
    {"HardLinkStaysOneFile", TestUser, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0644);
         fs::create_hard_link(s.Path(), s.Path("other-name.ini"));
     },
     true,
     [](const Scene& s, const Before& before) {
         EXPECT_EQ(s.Content("other-name.ini"), NewBytes);
         EXPECT_EQ(s.Stat().st_nlink, 2u);
         SameInode(s, before);
     }},
    {"LinkToTheUsersOwnFile", TestUser, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put("real.ini", OldBytes, TestUser, TestGroup, 0600);
         s.Link("real.ini", Name, TestUser);
     },
     true,
     [](const Scene& s, const Before&) {
         EXPECT_TRUE(S_ISLNK(s.Stat().st_mode)) << "the link was replaced";
         EXPECT_EQ(s.Content("real.ini"), NewBytes);
         EXPECT_EQ(s.Stat("real.ini").st_mode & 07777, 0600u);
     }},
    {"DanglingLinkGetsItsFile", TestUser, 027,
     [](const Scene& s) {
         UserDirectory(s);
         s.Link("made.ini", Name, TestUser);
     },
     true,
     [](const Scene& s, const Before&) {
         EXPECT_TRUE(S_ISLNK(s.Stat().st_mode));
         EXPECT_EQ(s.Content("made.ini"), NewBytes);
         EXPECT_EQ(s.Stat("made.ini").st_mode & 07777, 0640u);
     },
     false, "made.ini"},
    {"LinkToAnotherUsersFile", TestUser, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put("theirs.ini", OldBytes, OtherUser, OtherGroup, 0644);
         s.Link("theirs.ini", Name, TestUser);
     },
     false,
     [](const Scene& s, const Before&) {
         EXPECT_EQ(s.Content("theirs.ini"), OldBytes);
         EXPECT_TRUE(S_ISLNK(s.Stat().st_mode));
     }},
    // Another user plants a link in a shared sticky directory to the user's private file; the
    // kernel refuses to follow it, for a save as for a read, and for root too.
    {"PlantedLinkInAStickyDirectory", TestUser, 022,
     [](const Scene& s) {
         s.MakeDir("", 0, 0, 01777);
         s.MakeDir("home", TestUser, TestGroup, 0700);
         s.Put("home/private.ini", OldBytes, TestUser, TestGroup, 0600);
         s.Link(s.Path("home/private.ini"), Name, OtherUser);
     },
     false,
     [](const Scene& s, const Before&) {
         EXPECT_EQ(s.Content("home/private.ini"), OldBytes);
         EXPECT_EQ(s.Stat("home/private.ini").st_uid, TestUser);
     },
     true},
    {"PlantedLinkInAStickyDirectoryRootSaves", 0, 022,
     [](const Scene& s) {
         s.MakeDir("", 0, 0, 01777);
         s.Put("private.ini", OldBytes, 0, 0, 0600);
         s.Link(s.Path("private.ini"), Name, OtherUser);
     },
     false, [](const Scene& s, const Before&) { EXPECT_EQ(s.Content("private.ini"), OldBytes); },
     true},
    {"ReadOnlyDirectory", TestUser, 022,
     [](const Scene& s) {
         s.MakeDir("", TestUser, TestGroup, 0755);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0644);
         s.Own("", TestUser, TestGroup, 0555);
     },
     true, SameInode},
    {"AnotherOwnersFileTheUsersGroupMayWrite", TestUser, 022,
     [](const Scene& s) {
         s.MakeDir("", 0, 0, 0777);
         s.Put(Name, OldBytes, OtherUser, TestGroup, 0664);
     },
     true,
     [](const Scene& s, const Before& before) {
         KeptIdentity(s, before);
         SameInode(s, before);
     }},
    // The user may write the directory but not the file: no rename may replace it.
    {"AnotherOwnersFileInTheUsersDirectory", TestUser, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, OtherUser, OtherGroup, 0644);
     },
     false, SameInode},
    {"WriteProtectedAlsoForRoot", 0, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0444);
     },
     false, SameInode},
    {"CopyLeftByAKilledSaveGoes", TestUser, 022,
     [](const Scene& s) {
         UserDirectory(s);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0644);
         s.Put(std::string(Name) + host::PendingCopySuffix, "167", TestUser, TestGroup, 0600);
     },
     true, KeptIdentity},
    // Someone else's file under the copy's name in a shared directory: it is left alone, and the
    // user's file is written in place.
    {"ForeignFileUnderTheCopysName", TestUser, 022,
     [](const Scene& s) {
         s.MakeDir("", 0, 0, 01777);
         s.Put(Name, OldBytes, TestUser, TestGroup, 0644);
         s.MakeDir("home", TestUser, TestGroup, 0700);
         s.Put("home/private.ini", OldBytes, TestUser, TestGroup, 0600);
         s.Link(s.Path("home/private.ini"), std::string(Name) + host::PendingCopySuffix, OtherUser);
     },
     true,
     [](const Scene& s, const Before& before) {
         EXPECT_EQ(s.Content("home/private.ini"), OldBytes);
         EXPECT_TRUE(S_ISLNK(s.Stat(std::string(Name) + host::PendingCopySuffix).st_mode));
         KeptIdentity(s, before);
     }},
};

// Turns fs.protected_symlinks on for the case, and back off after it if it was off. The cases
// that need it take turns (a lock held across processes), so that one does not turn it off
// under another.
class ProtectedSymlinks {
public:
    ProtectedSymlinks() {
        FLock = open("/tmp/vantrel-protected-symlinks.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FLock >= 0 && flock(FLock, LOCK_EX | LOCK_NB) != 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FWas = Read();
        if (FWas == "0")
            Write("1");
    }
    ~ProtectedSymlinks() {
        if (FWas == "0")
            Write("0");
        if (FLock >= 0)
            close(FLock);
    }
    bool On() const { return Read() == "1"; }

private:
    static constexpr const char* Setting = "/proc/sys/fs/protected_symlinks";
    static std::string Read() {
        std::ifstream in(Setting);
        std::string value;
        in >> value;
        return value;
    }
    static void Write(const char* value) { std::ofstream(Setting) << value; }
    int FLock = -1;
    std::string FWas;
};

class FileReplace : public ::testing::TestWithParam<ReplaceCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-replace-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FRoot = pattern;
        chmod(FRoot.c_str(), 0755); // the test users must reach their directories
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(FRoot, ec))
            if (entry.is_directory(ec) && !entry.is_symlink(ec))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FRoot, ec);
    }
    std::string FRoot;
};

TEST_P(FileReplace, KeepsTheFileItsUserHad) {
    const ReplaceCase& c = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "the cases make files of several users and save as each: run as root";
    std::unique_ptr<ProtectedSymlinks> protection;
    if (c.NeedsProtectedSymlinks) {
        protection = std::make_unique<ProtectedSymlinks>();
        if (!protection->On())
            GTEST_SKIP() << "fs.protected_symlinks is off and cannot be turned on here";
    }
    Scene scene(FRoot);
    c.Make(scene);
    if (HasFatalFailure() || IsSkipped())
        return;
    Before before{};
    bool existed = lstat(scene.Path().c_str(), &before.St) == 0;
    before.Acl = scene.Attribute(AccessList);
    std::string oldContent = scene.Content();
    // Afterwards: the same names, the settings file's among them, less a copy left by a killed
    // save that the saver may take away.
    std::set<std::string> entries = scene.Entries();
    entries.insert(Name);
    if (c.Makes)
        entries.insert(c.Makes);
    std::string pending = std::string(Name) + host::PendingCopySuffix;
    struct stat pendingSt;
    if (lstat(scene.Path(pending).c_str(), &pendingSt) == 0 &&
        (c.Saver == 0 || pendingSt.st_uid == c.Saver))
        entries.erase(pending);

    std::string path = scene.Path();
    int code = testsupport::RunInChild([&] {
        umask(c.Umask);
        if (c.Saver != 0 && !testsupport::BecomeUser(c.Saver, TestGroup))
            return 3;
        return host::CreatePosixFileServices()->Replace(path, NewBytes) ? 0 : 1;
    });
    ASSERT_NE(code, 3) << "could not become the test user";
    EXPECT_EQ(code, c.Saved ? 0 : 1) << (c.Saved ? "not saved" : "saved");
    if (c.Saved) {
        EXPECT_EQ(scene.Content(), NewBytes);
    } else if (existed) {
        EXPECT_EQ(scene.Content(), oldContent);
    }
    EXPECT_EQ(scene.Entries(), entries) << "files were left beside, or taken away";
    c.Check(scene, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplace, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
