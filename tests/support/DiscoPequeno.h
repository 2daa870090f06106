#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zandoval::teste {

// A small disk of its own: a tmpfs mounted on a new folder under the temporary
// folder, for files written onto a full disk or into a read-only folder. It
// needs the right to mount (root, as the tests run in CI); without it
// `montado()` is false and `motivo()` says why, for ZANDOVAL_EXIGIR
// (Precondicoes.h) to fail the test with. Unmounted and removed at the end.
class DiscoPequeno
{
public:
    explicit DiscoPequeno(const std::string& nome, std::size_t kib = 512)
        : m_pasta(std::filesystem::temp_directory_path() / nome)
    {
        std::error_code ec;
        ::umount2(m_pasta.c_str(), MNT_DETACH); // left by an interrupted run
        std::filesystem::remove_all(m_pasta, ec);
        std::filesystem::create_directories(m_pasta);
        const std::string opcoes = "size=" + std::to_string(kib) + "k,mode=0755";
        if (::mount("zandoval-teste", m_pasta.c_str(), "tmpfs", 0, opcoes.c_str()) != 0) {
            m_motivo = std::string("no tmpfs could be mounted on ") + m_pasta.string() + " (" +
                       std::strerror(errno) + "): full-disk and read-only cases need root";
            return;
        }
        m_montado = true;
    }
    ~DiscoPequeno()
    {
        if (m_montado) {
            ::umount2(m_pasta.c_str(), MNT_DETACH);
        }
        std::error_code ec;
        std::filesystem::remove_all(m_pasta, ec);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return m_montado; }
    const std::string& motivo() const { return m_motivo; }
    const std::filesystem::path& pasta() const { return m_pasta; }

    // Takes every block left with the file `nome`: a write after it finds no room.
    void encher(const std::string& nome = "enchimento")
    {
        const int fd = ::open((m_pasta / nome).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return;
        }
        const std::vector<char> bloco(4096, 'x');
        while (::write(fd, bloco.data(), bloco.size()) > 0) {
        }
        while (::write(fd, bloco.data(), 1) > 0) {
        }
        ::close(fd);
    }

    // The disk read-only from now on (its files stay as they are).
    bool somenteLeitura()
    {
        return ::mount("zandoval-teste", m_pasta.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

    // The names of the disk's files.
    std::vector<std::string> arquivos() const
    {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(m_pasta)) {
            r.push_back(e.path().filename().string());
        }
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    std::filesystem::path m_pasta;
    bool m_montado = false;
    std::string m_motivo;
};

} // namespace zandoval::teste
