<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn't connect</source>
        <translation>تعذر الاتصال</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>قد تكون هناك مشكلة باتصالك بالإنترنت، أو أن الخدمة غير متاحة حالياً بشكل مؤقت. يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>Device ID</source>
        <translation>معرف الجهاز</translation>
    </message>
</context>
</TS>
