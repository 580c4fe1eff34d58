/*
 * Drives the state behind a movie details page against a loopback fake service and checks what it
 * shows once the reply is in, then checks which trailer texts become an address that may be
 * opened. The state gets no service address from the tests: init writes the address and a token
 * into the profile beforehand. A test registers its reply, sets item and playlist, and then calls
 * loadInfo. The request runs asynchronously, so the results are read after loading() has dropped.
 */
#include "screens/movie_detail_screen_state.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QtTest>
#include <memory>

// The movie details against a fake service, and which trailer addresses may be opened.
class TestMovieDetailScreenState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void details_data();
    void details();
    void withoutIdNoRequest();
    void closedPageIgnoresReply();
    void trailerAddress_data();
    void trailerAddress();

private:
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

void TestMovieDetailScreenState::init()
{
    // The profile must exist before pointAt and storeToken write to it, and the service before its
    // address can be read. Qt Test calls init again for each data row, so the request counts start
    // at zero.
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
}

void TestMovieDetailScreenState::cleanup()
{
    m_service.reset();
    m_profile.reset();
}

void TestMovieDetailScreenState::details_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("plot");
    QTest::addColumn<bool>("trailer");
    QTest::newRow("full details")
        << 200
        << QByteArray(
               R"({"success":true,"info":{"cover":"http://c/cover.jpg","plot":"P","cast":"C","genre":"Drama",
                       "releaseDate":"2020","rating":"0","duration":"01:40:00","youtubeTrailer":"abc"}})")
        << "http://c/cover.jpg" << QStringList{"Drama", "2020", "⭐ 0", "01:40:00"} << "P" << true;
    // Fields missing from the reply are left out of the facts instead of showing as blanks: with a
    // genre alone the list has one element.
    QTest::newRow("empty cover uses the logo")
        << 200 << QByteArray(R"({"success":true,"info":{"cover":"","genre":"Drama"}})")
        << "http://l/logo.png" << QStringList{"Drama"} << "" << false;
    QTest::newRow("failed request")
        << 500 << QByteArray("{}") << "http://l/logo.png" << QStringList{} << "" << false;
}

void TestMovieDetailScreenState::details()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, cover);
    QFETCH(QStringList, facts);
    QFETCH(QString, plot);
    QFETCH(bool, trailer);
    // The slash in "m/1" has to travel as %2F. Sent raw it would split the id into two path
    // segments and miss this registered reply.
    m_service->on("GET", "/api/v1/web-player/playlist/3/movie/m%2F1/info",
                  FakeService::json(status, reply));
    MovieDetailScreenState state;
    state.setItem({{"id", "m/1"}, {"name", "Film"}, {"logo", "http://l/logo.png"}});
    state.setPlaylistId(3);
    state.loadInfo();
    QVERIFY(state.loading());
    QTRY_VERIFY(!state.loading());
    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(state.title(), QString("Film"));
    QCOMPARE(state.cover(), cover);
    QCOMPARE(state.facts(), facts);
    QCOMPARE(state.plot(), plot);
    QCOMPARE(state.hasTrailer(), trailer);
}

void TestMovieDetailScreenState::withoutIdNoRequest()
{
    MovieDetailScreenState state;
    state.setItem({{"name", "Film"}, {"logo", "http://l/logo.png"}});
    state.setPlaylistId(3);
    state.loadInfo();
    QVERIFY(!state.loading());
    QCOMPARE(state.cover(), QString("http://l/logo.png"));
    // A request would need the event loop to reach the service, so the empty list proves something
    // only after this wait.
    QTest::qWait(50);
    QVERIFY(m_service->requests().isEmpty());
}

void TestMovieDetailScreenState::closedPageIgnoresReply()
{
    FakeService::Reply slow = FakeService::json(200, R"({"success":true,"info":{"plot":"P"}})");
    slow.delay = std::chrono::milliseconds(200);
    m_service->on("GET", "/api/v1/web-player/playlist/3/movie/9/info", slow);
    auto state = std::make_unique<MovieDetailScreenState>();
    state->setItem({{"id", 9}});
    state->setPlaylistId(3);
    state->loadInfo();
    // The state goes away with its request under way. The reply is due after 200 ms and the wait
    // below lasts 300, so it arrives with no state left; getting through that wait is the check.
    state.reset();
    QTRY_COMPARE(m_service->requests().size(), 1);
    QTest::qWait(300);
}

void TestMovieDetailScreenState::trailerAddress_data()
{
    QTest::addColumn<QString>("trailer");
    QTest::addColumn<QString>("address");
    QTest::newRow("identifier") << "dQw4w9WgXcQ"
                                << "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
    // The identifier is encoded as one query value: & becomes %26 and = becomes %3D, so "a&list=b"
    // cannot add a second parameter.
    QTest::newRow("identifier cannot add parameters")
        << "a&list=b"
        << "https://www.youtube.com/watch?v=a%26list%3Db";
    QTest::newRow("full address unchanged") << "https://youtu.be/xyz?t=3"
                                            << "https://youtu.be/xyz?t=3";
    QTest::newRow("http address") << "http://example.org/t"
                                  << "http://example.org/t";
    QTest::newRow("http-looking other scheme refused") << "httpx://example.org/t"
                                                       << "";
    QTest::newRow("http without host refused") << "http:/etc/passwd"
                                               << "";
    QTest::newRow("file address becomes an identifier")
        << "file:///etc/passwd"
        << "https://www.youtube.com/watch?v=file%3A%2F%2F%2Fetc%2Fpasswd";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMovieDetailScreenState::trailerAddress()
{
    QFETCH(QString, trailer);
    QFETCH(QString, address);
    const std::optional<QUrl> url = MovieDetailScreenState::trailerAddress(trailer);
    // A refused address compares as empty text, which is what "" means in the address column.
    // FullyEncoded keeps escapes such as %26 in the compared string.
    QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), address);
    if (url)
        QVERIFY(url->scheme() == "http" || url->scheme() == "https");
}

QTEST_GUILESS_MAIN(TestMovieDetailScreenState)
#include "test_movie_detail_screen_state.moc"
